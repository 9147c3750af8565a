#pragma once

#include <vx_impl/widgets/prompts.h>

#include <cstdio>

// The benchmarks run without a user: a message goes to standard error and is counted, never shown, and
// a question takes the answer of its Escape button.
class SilentPrompts : public Prompts {
public:
    void showMessage(QMessageBox::Icon, QWidget*, const QString&, const QString& text, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
    }
    int askChoice(QMessageBox::Icon, QWidget*, const QString&, const QString&, const QStringList&,
                  int escapeButton) override
    {
        return escapeButton;
    }

    int messages = 0;
};
