/*
 * Defines the consensus plug-in purely as data: an icon and a BuildValues record that
 * ProfileScanPlugin works from. The constructor only hands that record to the base class, which
 * supplies all of the behaviour.
 */
#include "consensusplugin.h"

namespace qlx::consensus {

namespace {

// 16 x 16: a strand of letters under a bracket, the consensus read off aligned sites.
const char* const consensusIcon[] = {
    "16 16 5 1",
    ". c None",
    "a c #1A5E1A",
    "b c #3FA33F",
    "c c #C9E8C9",
    "d c #20304A",
    "................",
    ".dddddddddddddd.",
    ".d............d.",
    "................",
    ".aa.bb.aa.bb.aa.",
    ".aa.bb.aa.bb.aa.",
    "................",
    ".bb.aa.bb.aa.bb.",
    ".bb.aa.bb.aa.bb.",
    "................",
    ".cccccccccccccc.",
    ".caaaaaaaaaaaac.",
    ".caaaaaaaaaaaac.",
    ".cccccccccccccc.",
    "................",
    "................",
};

// The fields follow BuildValues' declaration order. QT_TRANSLATE_NOOP only marks strings for
// translation under the class's own context; it does not translate them here.
const profilescan::BuildValues consensusValues{
    "qlx::consensus::ConsensusPlugin",
    QT_TRANSLATE_NOOP("qlx::consensus::ConsensusPlugin", "Consensus"),
    "vx_cons",
    "consensus.conf",
    "CN",
    QT_TRANSLATE_NOOP("qlx::consensus::ConsensusPlugin", "Consensus error"),
    "Running Consensus...",
    "consensus_progress",
    QT_TRANSLATE_NOOP("qlx::consensus::ConsensusPlugin", "CONSENSUS"),
    QT_TRANSLATE_NOOP("qlx::consensus::ConsensusPlugin", "Consensus profiling"),
    consensusIcon,
    profilescan::siteFrameStatuses,
};

} // namespace

// consensusValues has static storage, so it outlives every plug-in object built from it.
ConsensusPlugin::ConsensusPlugin(const util::PluginContext& context) : ProfileScanPlugin(context, consensusValues) {}

} // namespace qlx::consensus

QLX_PLUGIN(qlx::consensus::ConsensusPlugin)
