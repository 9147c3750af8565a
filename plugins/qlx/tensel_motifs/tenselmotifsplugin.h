#pragma once

#include "tenselmotifsparams.h"

#include <plugins/qlx/util/pluginframe.h>

#include <QFileInfo>
#include <QStringList>

#include <memory>

namespace qlx::util {
class ProcessRunner;
}

namespace qlx::tensel_motifs {

class TenselMotifsParamsDialog;

// The motif-finder plug-in: finds over-represented motifs in a set of sequences that the user keeps
// in a FASTA file. A run asks for the parameters and the file, runs Test (from the plug-in's home,
// with the home's "sig.txt") to make a random set "neg.seq" with the letter frequencies of the user's
// set, then tensel_motifs to compare the two, and lists the motifs it wrote to "temp.tmp". It makes no
// features and touches no document. The parameters dialog is made at the first run and kept, so the
// values entered stay for the next run. The engines run in a private work folder of the run, which
// goes with it: two windows' runs never meet, and a home the user cannot write serves as well.
class TenselMotifsPlugin : public util::PluginFrame {
    Q_OBJECT
public:
    explicit TenselMotifsPlugin(const util::PluginContext& context);
    ~TenselMotifsPlugin() override;

    // signalPath: the home's "sig.txt"; the engines run in a work folder of the run.
    static QStringList generatorArguments(int count, const QString& inputPath, const QString& signalPath);
    static QStringList motifFinderArguments(const ITenselMotifsParams& values, const QString& positivePath,
                                            const QString& negativeName);

    void buildGeneratorArguments(util::ProcessRunner& runner, int count, const QString& inputPath,
                                 const QString& signalPath);
    void buildMotifFinderArguments(util::ProcessRunner& runner, const ITenselMotifsParams& values,
                                   const QString& positivePath, const QString& negativeName);
    bool runAndReport(util::ProcessRunner& runner, const QString& displayName);
    bool checkResultFile(const QFileInfo& file, const QString& prefix, const QString& suffix);

public slots:
    void run() override;

private:
    std::unique_ptr<TenselMotifsParamsDialog> paramsDialog;
};

} // namespace qlx::tensel_motifs
