#pragma once

#include <QArrayData>
#include <QByteArrayView>
#include <QString>

// Makes many short texts from the bytes of a file with few allocations, for the values of a feature table.
// Each text's characters lie in a shared block, followed by a null as a QString's own are, and the text
// holds a reference to the block, which is freed with its last text. A text is an ordinary QString:
// copies share it, and changing it copies it out first unless it is the only text left in its block.
// A text that outlives its neighbours keeps their block (64 KB) alive.
class TextSlab {
public:
    TextSlab() = default;
    ~TextSlab();
    TextSlab(const TextSlab&) = delete;
    TextSlab& operator=(const TextSlab&) = delete;

    // What fileText gives, a null text for null bytes included. Only ASCII texts lie in the slab.
    QString text(QByteArrayView bytes);

private:
    using Block = QTypedArrayData<char16_t>;
    void release();

    Block* block = nullptr;
    char16_t* next = nullptr;
    qsizetype left = 0;
};
