#!/usr/bin/env python3
"""Joins the records of a gzipped multi-record GenBank file into one record, as the workbench joins them
(10 letters n between records, features moved to their place); drops /translation to keep it small.
Usage: join_records.py INPUT.gbk.gz OUTPUT.gbk.gz (needs Biopython)."""
import gzip, sys
from Bio import SeqIO
from Bio.Seq import Seq
from Bio.SeqRecord import SeqRecord
from Bio.SeqFeature import SeqFeature
recs = list(SeqIO.parse(gzip.open(sys.argv[1], "rt"), "genbank"))
gap = 10
parts = []; feats = []; off = 0
for i, r in enumerate(recs):
    if i: parts.append("n" * gap); off += gap
    for f in r.features:
        if f.type == "source": continue
        f.qualifiers.pop("translation", None)
        feats.append(SeqFeature(f.location._shift(off), type=f.type, qualifiers=f.qualifiers))
    parts.append(str(r.seq)); off += len(r.seq)
out = SeqRecord(Seq("".join(parts)), id="leptospira_joined", name="lepto_joined",
                description="Leptospira kirschneri str. H1 WGS, %d contigs joined with %d-letter gaps" % (len(recs), gap),
                annotations={"molecule_type": "DNA", "topology": "linear"})
out.features = feats
with gzip.open(sys.argv[2], "wt") as h:
    SeqIO.write(out, h, "genbank")
print(len(recs), off, len(feats))
