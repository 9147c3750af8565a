#pragma once

#include <plugins/qlx/profilescan/profilescanplugin.h>

namespace qlx::matrix {

// Binding sites from weight-matrix site models: engine vxm_cons, sites in "matrix.conf", features
// keyed "MX_<site>_<threshold>" in the group "MATRIX".
class MatrixPlugin : public profilescan::ProfileScanPlugin {
    Q_OBJECT
public:
    explicit MatrixPlugin(const util::PluginContext& context);
};

} // namespace qlx::matrix
