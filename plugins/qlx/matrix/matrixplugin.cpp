/*
 * Defines the matrix plug-in purely as data: an icon and a BuildValues record, in the same layout
 * as the consensus one but naming the vxm_cons engine and matrix.conf. The constructor only passes
 * that record to ProfileScanPlugin.
 */
#include "matrixplugin.h"

namespace qlx::matrix {

namespace {

// 16 x 16: a weight matrix, columns of shaded cells.
const char* const matrixIcon[] = {
    "16 16 6 1",
    ". c None",
    "a c #7A1F1F",
    "b c #C94A3A",
    "c c #F0B09A",
    "d c #FBE6DC",
    "e c #30303A",
    "eeeeeeeeeeeeeeee",
    "e..............e",
    "e.aa.dd.cc.aa..e",
    "e.aa.dd.cc.aa..e",
    "e..............e",
    "e.dd.aa.dd.cc..e",
    "e.dd.aa.dd.cc..e",
    "e..............e",
    "e.cc.cc.aa.dd..e",
    "e.cc.cc.aa.dd..e",
    "e..............e",
    "e.bb.bb.bb.bb..e",
    "e.bb.bb.bb.bb..e",
    "e..............e",
    "e..............e",
    "eeeeeeeeeeeeeeee",
};

// The translatable fields are marked under the context "qlx::matrix::MatrixPlugin", which matches
// the class name.
const profilescan::BuildValues matrixValues{
    "qlx::matrix::MatrixPlugin",
    QT_TRANSLATE_NOOP("qlx::matrix::MatrixPlugin", "Matrix"),
    "vxm_cons",
    "matrix.conf",
    "MX",
    QT_TRANSLATE_NOOP("qlx::matrix::MatrixPlugin", "Matrix error"),
    "Running Matrix...",
    "matrix_progress",
    QT_TRANSLATE_NOOP("qlx::matrix::MatrixPlugin", "MATRIX"),
    QT_TRANSLATE_NOOP("qlx::matrix::MatrixPlugin", "Matrix profiling"),
    matrixIcon,
    profilescan::siteFrameStatuses,
};

} // namespace

// matrixValues has static storage, so it outlives every plug-in object that uses it.
MatrixPlugin::MatrixPlugin(const util::PluginContext& context) : ProfileScanPlugin(context, matrixValues) {}

} // namespace qlx::matrix

QLX_PLUGIN(qlx::matrix::MatrixPlugin)
