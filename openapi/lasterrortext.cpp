/*
 * Keeps one text per thread in a thread_local, replaced and copied whole.
 */
#include "lasterrortext.h"

namespace {

thread_local QString text;

} // namespace

void LastErrorText::set(const QString& newText)
{
    text = newText;
}

QString LastErrorText::get()
{
    return text;
}
