#pragma once

#include "CaptionOrder.h"

#include <QTreeWidgetItem>

// A tree node that sorts among its siblings by caption, as compareCaptions orders them.
class CaptionOrderedItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override { return compareCaptions(text(0), other.text(0)) < 0; }
};
