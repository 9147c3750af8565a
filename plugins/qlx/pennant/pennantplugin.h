#pragma once

#include <plugins/qlx/util/pluginframe.h>

#include <openapi/featurevector.h>

#include <QString>

#include <functional>

class Group;
class QAction;
class QMenu;

namespace qlx::pennant {

// The ORF plug-in: marks the open reading frames of the workspace sequence, in the program's own process
// and on the GUI thread. Its tool command "Mark ORFs" and an entry of the two sequence views' context
// menus open PennantDialog, which puts one feature per ORF (key "orf" by default, qualifier "orf_len")
// into the chosen document and group. The feature table's context menu gets "Mark ORFs" too: it adds to
// the chosen feature, or to each feature of the chosen group, the qualifier "max_orf_length", the length
// of the longest ORF inside the feature's span on either strand.
//
// The context-menu entry is one action whose text, enabled state and target are set anew each time a
// menu is built. It, the tool command and the menu connections go with the plug-in object.
class PennantPlugin : public util::PluginFrame {
    Q_OBJECT
public:
    // The strand choice of a search.
    enum Strands { reverseComplementStrand = 1, directStrand = 2, bothStrands = 3 };

    explicit PennantPlugin(const util::PluginContext& context);

    // One free feature (no key yet) per ORF of the sequence region [regionStart, regionEnd), direct-strand
    // ORFs first, appended to features; each has the qualifier "orf_len". False, after telling the user,
    // when the workspace holds no sequence or the region does not lie inside it. progress hears the share
    // of the work done, in percent, now and then.
    using Progress = std::function<void(int percent)>;
    bool markOrfs(FeatureVector& features, int regionStart, int regionEnd, unsigned minLength, bool startCodonOnly,
                  int strands, const Progress& progress = {});
    // Adds "max_orf_length" to each feature that has a location: the longest ORF, on either strand, of
    // the feature's span (the start of its first location to the end of its last one, cut to the
    // sequence); 0 when there is none.
    void markMaxOrfLength(const FeatureVector& features, bool startCodonOnly);
    // Gives the features the key and adds them all at once to the group's document, in that group.
    void addFeaturesToGroup(const FeatureVector& features, Group* group, const QString& key);

    QAction* getPopupAction() const { return popupAction; }

public slots:
    void run() override;
    void sl_runMarkORFsDialog();
    void sl_onSequenceViewPopup(QMenu* menu);
    void sl_onFeaturesViewPopup(QMenu* menu);
    void sl_onSequenceViewPopupAccepted();
    void sl_onFeaturesViewPopupAccepted();

private:
    // Opens the dialog on the region [start, end) of the sequence, or on its choices of last time when
    // end <= start.
    void openDialog(int start, int end);
    bool hasSequence();

    QAction* popupAction = nullptr;
};

} // namespace qlx::pennant
