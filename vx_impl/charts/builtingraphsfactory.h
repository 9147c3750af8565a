#pragma once

#include <QObject>

#include <memory>
#include <vector>

class GraphAlgorithmFactoryImpl;

// The seven built-in graph factories of one workspace, in type order; the workspace commands register
// each with the workspace as a plug-in registers its own, so they get the graph ids 1 to 7.
class BuiltInGraphsFactory : public QObject {
    Q_OBJECT
public:
    explicit BuiltInGraphsFactory(QObject* parent);
    ~BuiltInGraphsFactory() override;

    std::vector<GraphAlgorithmFactoryImpl*> getFactories() const;

private:
    std::vector<std::unique_ptr<GraphAlgorithmFactoryImpl>> factories;
};
