#pragma once

#include <QList>

class Document;
class Group;
class Feature;
class FeatureRef;
class FeatureLocation;
class FeatureQualifier;
class Sequence;

// The vectors of the document model hold pointers and never own what they point to: features
// belong to their document, references and subgroups to their group, locations and qualifiers
// to their feature.
using FeatureVector = QList<Feature*>;
using FeatureRefVector = QList<FeatureRef*>;
using FeatureLocationVector = QList<FeatureLocation*>;
using FeatureQualifierVector = QList<FeatureQualifier*>;
using GroupVector = QList<Group*>;
