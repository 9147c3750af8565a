#pragma once

#include <plugins/qlx/profilescan/profilescanplugin.h>

namespace qlx::consensus {

// Binding sites from consensus site models: engine vx_cons, sites in "consensus.conf", features
// keyed "CN_<site>_<threshold>" in the group "CONSENSUS".
class ConsensusPlugin : public profilescan::ProfileScanPlugin {
    Q_OBJECT
public:
    explicit ConsensusPlugin(const util::PluginContext& context);
};

} // namespace qlx::consensus
