#pragma once

#include <QCollator>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QStringList>

#include <array>

class Db;
class QWidget;
class Tx;

// Images by index, with up to four overlay masks that a tree node can show over its image.
struct ImageList
{
    QList<QPixmap> images;
    std::array<int, 4> overlays{-1, -1, -1, -1}; // image index of each overlay mask

    int count() const { return int(images.size()); }
    QPixmap image(int index) const { return images.value(index); }
    // The image with overlay mask `overlay` (0 to 3) drawn over it; the image alone for any
    // other overlay number.
    QPixmap withOverlay(int index, int overlay) const;
};

// A copied branch of the equipment register: one node per item, the branch's top item
// first, the children of every node kept in caption order.
class ScratchTree
{
public:
    struct Node
    {
        int agrId = 0;
        int parentId = -1; // Agr_ParentId
        int atpId = -1;    // Agr_AtpId, -1 when the item has no type
        QString caption;   // MSR number + "~" + description
    };

    ScratchTree();

    // "MSR~description", or the description alone when the item has no MSR number.
    static QString caption(const QString &msr, const QString &bezeichnung);

    void clear();
    // Siblings in caption order (the default), or in the order they are added, as the
    // equipment tree shows them in its manual order.
    void setCaptionOrder(bool on) { m_captionOrder = on; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    int count() const { return int(m_entries.size()); }
    // Adds a node below the node `parent` (-1: at the top) in caption order, or last without
    // it; returns the new node's handle, by which it is reached later.
    int add(int parent, const Node &node);
    const Node &node(int handle) const { return m_entries.at(handle).node; }
    int parent(int handle) const { return m_entries.at(handle).parent; }
    QList<int> children(int parent) const;
    // Every node, each before the nodes below it, siblings in caption order.
    QList<int> preOrder() const;
    // The node that carries the item; -1 when none does.
    int find(int agrId) const;

private:
    struct Entry
    {
        Node node;
        int parent = -1;
        QList<int> children;
    };
    QList<Entry> m_entries;
    // The captions' collation keys, by handle, while siblings go in caption order: a branch
    // of thousands of siblings compares each new caption with many, and comparing two keys
    // is cheap where comparing two captions is not.
    QList<QCollatorSortKey> m_keys;
    QList<int> m_top;
    QCollator m_collator;
    bool m_captionOrder = true;
};

// One storage location of a stock entry.
struct LasRow
{
    int sortKey = 0;
    QString Lao_Bezeichnung;
    double Las_Bestand = 0;
    double entnahme = 0; // quantity taken from the location by a withdrawal; 0 when loaded
    int Las_Id = 0;
};

struct LasResult
{
    QList<LasRow> rows; // the listed locations first in list order, the others by name
    double Anzahl = 0;  // total stock, negative values included
    QString OutputStr;  // every location name followed by "; "
};

// The auxiliary object that lives for the whole run: the form font routine, the image lists
// of the equipment and article trees with the icon table IcoDaten kept in step with the
// data root's bitmap folder, the stock locations of one stock entry, and the hand-over
// lists of printouts (LB0, the scratch tree TK1).
class TFmBldDlg : public QObject
{
    Q_OBJECT
public:
    // Number of images before the icons of IcoDaten in IlAtpTree.
    static constexpr int FixedImageCount = 36;
    static constexpr int IconSize = 16;
    // Fixed images of IlAtpTree that trees name.
    static constexpr int RootImage = 0;
    static constexpr int BranchImage = 1;
    static constexpr int CounterImage = 9;
    static constexpr int CalendarImage = 12;

    // Prepares the icon table from PfadDB + "/BitMap/" and fills the image lists.
    explicit TFmBldDlg(Db &db, QObject *parent = nullptr);
    ~TFmBldDlg() override;

    // Gives the widget and every widget inside it FormFontName and FormFontSize, keeping each
    // one's style (bold, italic, ...). Grids, list boxes and images keep their own font.
    static void InitFormFont(QWidget *w);
    // An image of the tree image list IlAtpTree as a tree node's icon; none while the list
    // is not made yet.
    static QIcon treeIcon(int index);
    // The family name first, then installed faces of the same widths for when it is missing.
    static QStringList formFontFamilies(const QString &name);
    // The data root's bitmap folder, its name found without regard to case; empty when none.
    static QString bitmapFolder();

    // Loads every "_NNN.ext" file of the bitmap folder into the IcoDaten row NNN and
    // rebuilds IL1 and the icon part of IlAtpTree.
    void BitmapReload();
    // The locations of a stock item in withdrawal order: the listed ones ("id;id;") first in
    // list order, the others by name.
    LasResult LadeLas(int lagId, const QString &lasIds);
    // The same inside the caller's transaction; with `lock` the location rows stay locked
    // until it ends, so that no other booking changes the stock it was read with.
    static LasResult LadeLas(Tx &tx, int lagId, const QString &lasIds, bool lock = false);
    // The desktop's icon for a file's type.
    QIcon fileIcon(const QString &fileName) const;

    ImageList IlAtpTree; // fixed images, then one image per IcoDaten row in Ico_Id order
    ImageList IL1;       // the IcoDaten images alone
    int StartImage = 0;
    QStringList LB0;     // first line: the equipment item a printout or export starts from
    ScratchTree TK1;

private:
    void prepareIconTable();
    void fillImageLists();

    Db &m_db;
};

extern TFmBldDlg *FmBldDlg;
