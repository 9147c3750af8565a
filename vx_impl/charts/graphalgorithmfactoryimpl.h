#pragma once

#include <openapi/graphalgorithm.h>

#include <QIcon>
#include <QString>

// The factory of one built-in graph, told apart by its type.
class GraphAlgorithmFactoryImpl : public GraphAlgorithmFactory {
public:
    enum Type {
        GCContent = 1,
        AGContent = 2,
        ATDeviation = 3,
        GCDeviation = 4,
        DinucleotideRelativeAbundance = 5,
        KarlinSignatureDifference = 6,
        DensityOfFeatures = 7,
    };

    GraphAlgorithmFactoryImpl(int type, const QString& name, const QIcon& icon);

    const QString& getName() const override { return name; }
    const QIcon& getIcon() const override { return icon; }
    // Null for a type outside 1 to 7, and for the density of features when the user chose no key.
    GraphAlgorithm* createGraphAlgorithm(Workspace* workspace, QObject* parent) override;

    int getType() const { return type; }

private:
    int type;
    QString name;
    QIcon icon;
};
