#pragma once

#include <plugins/qlx/profilescan/profilescanplugin.h>

namespace qlx::morvik {

// Binding sites from the dinucleotide-feature site models built into zarup1: sites in
// "morvik.conf" (one per model key), features keyed "MV_<site>_<threshold>" in the group "Morvik".
// The engine gets the sequence as "temp.seq" in the run's work folder, which goes with the engine's
// "temp.txt" and "strings.txt" however the run ends.
class MorvikPlugin : public profilescan::ProfileScanPlugin {
    Q_OBJECT
public:
    explicit MorvikPlugin(const util::PluginContext& context);

public slots:
    // Kept in the parameters; the scan does not use it.
    void joinAdjacent(bool join);

protected:
    bool runProfiler(util::WorkFolder& work, const QString& profilePath) override;
    void connectForm(util::ProfilingForm* form) override;
};

} // namespace qlx::morvik
