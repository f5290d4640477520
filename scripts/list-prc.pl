#!/usr/bin/perl
# Lists the resources of a PRC file with Palm::PDB, a reader independent of ours.
use strict;
use warnings;
use Encode qw(decode);
use Palm::PDB;
use Palm::Raw;

# Any creator and type, resource databases included, read as raw resources.
Palm::PDB::RegisterPRCHandlers("Palm::Raw", [ "", "" ]);

my $pdb = Palm::PDB->new;
$pdb->Load($ARGV[0]) or die "cannot read $ARGV[0]\n";
binmode STDOUT, ':encoding(UTF-8)';
printf "name: %s  type: %s  creator: %s  resources: %d\n", decode('cp932', $pdb->{name}), $pdb->{type},
  $pdb->{creator}, scalar @{$pdb->{resources}};
for my $resource (@{$pdb->{resources}}) {
    printf "%s %5d %6d bytes\n", $resource->{type}, $resource->{id}, length $resource->{data};
}
