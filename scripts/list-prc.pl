#!/usr/bin/perl
# Lists the resources of a PRC file with Palm::PDB, a reader independent of ours.
use strict;
use warnings;
use Palm::PDB;
use Palm::Raw;

my $pdb = Palm::PDB->new;
$pdb->Load($ARGV[0]) or die "cannot read $ARGV[0]\n";
printf "name: %s  type: %s  creator: %s  resources: %d\n", $pdb->{name}, $pdb->{type},
  $pdb->{creator}, scalar @{$pdb->{resources}};
for my $resource (@{$pdb->{resources}}) {
    printf "%s %5d %6d bytes\n", $resource->{type}, $resource->{id}, length $resource->{data};
}
