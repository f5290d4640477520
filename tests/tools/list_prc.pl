#!/usr/bin/perl
# Lists a PRC file as an independent reader sees it: Debian's libpalm-perl
# (Palm::PDB) rather than our own code. Exits 77 when that module is not
# installed, so the test is skipped instead of failed.
use strict;
use warnings;

BEGIN {
    unless (eval { require Palm::PDB; require Palm::Raw; 1 }) {
        print STDERR "Palm::PDB is not installed\n";
        exit 77;
    }
}

# The Raw handler reads resource databases only when asked to.
&Palm::PDB::RegisterPRCHandlers("Palm::Raw", "");

my $file = shift or die "usage: list_prc.pl FILE.prc\n";
my $pdb = Palm::PDB->new;
$pdb->Load($file) or die "cannot load $file\n";
die "not a resource database\n" unless $pdb->{attributes}{resource};

printf "name %s\n", unpack("H*", $pdb->{name});
printf "type %s creator %s version %d\n", $pdb->{type}, $pdb->{creator}, $pdb->{version};
foreach my $resource (@{$pdb->{resources}}) {
    printf "%s %d %d\n", $resource->{type}, $resource->{id}, length($resource->{data});
}
