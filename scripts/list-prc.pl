#!/usr/bin/perl
# Lists the resources of a PRC file with Palm::PDB (Debian's libpalm-perl), a
# reader independent of ours. Exits 77 when that module is not installed, so
# tests that use it are skipped rather than failed.
#
#   list-prc.pl FILE.prc         name decoded from Shift-JIS, sizes aligned
#   list-prc.pl --raw FILE.prc   name in hexadecimal, plus the version: for tests
use strict;
use warnings;
use Encode qw(decode);

BEGIN {
    unless (eval { require Palm::PDB; require Palm::Raw; 1 }) {
        print STDERR "Palm::PDB is not installed\n";
        exit 77;
    }
}

# Any creator and type, resource databases included, read as raw resources.
Palm::PDB::RegisterPRCHandlers("Palm::Raw", [ "", "" ]);

my $raw = @ARGV && $ARGV[0] eq '--raw' ? shift : '';
my $file = shift or die "usage: list-prc.pl [--raw] FILE.prc\n";
my $pdb = Palm::PDB->new;
$pdb->Load($file) or die "cannot read $file\n";

if ($raw) {
    die "not a resource database\n" unless $pdb->{attributes}{resource};
    printf "name %s\n", unpack("H*", $pdb->{name});
    printf "type %s creator %s version %d\n", $pdb->{type}, $pdb->{creator}, $pdb->{version};
    printf "%s %d %d\n", $_->{type}, $_->{id}, length $_->{data} for @{$pdb->{resources}};
    exit 0;
}

binmode STDOUT, ':encoding(UTF-8)';
printf "name: %s  type: %s  creator: %s  resources: %d\n", decode('cp932', $pdb->{name}),
  $pdb->{type}, $pdb->{creator}, scalar @{$pdb->{resources}};
printf "%s %5d %6d bytes\n", $_->{type}, $_->{id}, length $_->{data} for @{$pdb->{resources}};
