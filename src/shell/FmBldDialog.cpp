/*
 * Supplies the pictures for trees and the font for forms, and reads the stock of a store's
 * locations. The constructor draws the fixed images, notes their count in StartImage and lets
 * prepareIconTable complete the table IcoDaten; from there BitmapReload brings in the picture
 * files and fillImageLists rebuilds the lists, with the stored icons behind the fixed ones.
 * Overlay numbers lead through ImageList::overlays to images of the same list. ScratchTree is a
 * separate in-memory tree whose nodes are addressed by handles, and LadeLas works on the database
 * alone.
 */
#include "FmBldDialog.h"

#include "Db.h"
#include "MessageCatalog.h"
#include "Messages.h"
#include "VarGlobal.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Null while no instance is registered here; treeIcon then gives an empty icon instead of failing.
TFmBldDlg *FmBldDlg = nullptr;

namespace {

constexpr int IconCount = 1000; // Ico_Id 0 to 999
// The place in this array is the overlay number, the value an index into the tree images. The
// order matches overlayMark: overlay 2 is image 27, which fixedImage draws with overlayMark(p, 2).
constexpr std::array<int, 4> OverlayImages = {5, 17, 27, 28};
// Serves twice: as the picture for rows missing in IcoDaten and, its name giving number 0, as the
// picture of icon 0 itself.
const QString DefaultBitmap = QStringLiteral("_000.bmp");

// ---- the fixed images of the tree image list ------------------------------------------

QPixmap blank()
{
    // A new pixmap has undefined contents, so it must be filled before painting. Transparency also
    // lets an overlay leave the rest of the node's image visible.
    QPixmap pm(TFmBldDlg::IconSize, TFmBldDlg::IconSize);
    pm.fill(Qt::transparent);
    return pm;
}

// Leaves its pen and brush set on the painter, so whatever is drawn next has to set its own or
// inherits these.
void disc(QPainter &p, const QColor &fill, const QRectF &r = QRectF(2, 2, 12, 12))
{
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(fill);
    p.drawEllipse(r);
}

void glyph(QPainter &p, const QString &text, const QColor &color, int pixelSize = 11, const QRect &r = {0, 0, 16, 16})
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // Pixels rather than points keep the letter in proportion to the image at any screen
    // resolution.
    f.setPixelSize(pixelSize);
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

void folder(QPainter &p, const QColor &color, bool open)
{
    p.setPen(QPen(color.darker(160), 1));
    p.setBrush(color.darker(115));
    // The half coordinates are deliberate: a one-pixel pen centred on 1.5 covers exactly pixel 1,
    // so the edges stay sharp although antialiasing is on.
    p.drawRect(QRectF(1.5, 3.5, 6, 2));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    if (open) {
        // The front flap is painted last, over the body, which is how the open folder differs from
        // the closed one.
        p.setBrush(color.lighter(120));
        p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
    }
}

void check(QPainter &p, const QColor &color, qreal width = 2.2)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{3.5, 8.5}, {6.5, 11.5}, {12.5, 4.5}}));
}

void cross(QPainter &p, const QColor &color)
{
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void person(QPainter &p, const QColor &color, qreal dx = 0)
{
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    p.drawEllipse(QRectF(5 + dx, 2, 6, 6));
    p.drawRoundedRect(QRectF(3 + dx, 9, 10, 6), 3, 3);
}

// A mark in a corner, drawn over a node's own image.
void overlayMark(QPainter &p, int number)
{
    switch (number) {
    case 0: // marked
        disc(p, QColor(0x3D, 0x6F, 0xA5), QRectF(0.5, 9.5, 6, 6));
        break;
    case 1: // in use
        disc(p, QColor(0xD0, 0x30, 0x30), QRectF(9.5, 9.5, 6, 6));
        break;
    case 2: // attention
        p.setPen(QPen(QColor(0x90, 0x70, 0x00), 1));
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        p.drawPolygon(QPolygonF({{12.5, 8.5}, {15.5, 15.5}, {9.5, 15.5}}));
        break;
    default: // link
        // The wide white stroke goes first and leaves a light rim around the green one, so the
        // arrow stands out on a dark node image.
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(1.5, 14.5), QPointF(5.5, 10.5));
        p.setPen(QPen(QColor(0x20, 0x60, 0x20), 1.5));
        p.drawLine(QPointF(1.5, 14.5), QPointF(5.5, 10.5));
        p.drawPolyline(QPolygonF({{3, 10.5}, {5.5, 10.5}, {5.5, 13}}));
        break;
    }
}

// The index is the image's place in IlAtpTree, as the constructor appends the images in this
// order. Renumbering a case would also move the overlays listed in OverlayImages.
QPixmap fixedImage(int index)
{
    static const std::array<QColor, 6> lights = {QColor(0xA0, 0xA0, 0xA0), QColor(0x30, 0xB0, 0x30),
                                                 QColor(0xA0, 0xD0, 0x20), QColor(0xF0, 0xD0, 0x20),
                                                 QColor(0xF0, 0x90, 0x20), QColor(0xD8, 0x30, 0x30)};
    const QColor blue(0x3D, 0x6F, 0xA5);
    const QColor yellow(0xF2, 0xC9, 0x4C);
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0: // root of the register
        disc(p, blue, QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case 1: folder(p, yellow, false); break;
    case 2: folder(p, yellow, true); break;
    case 3: folder(p, QColor(0xE8, 0xA8, 0x48), false); break; // category
    case 4: // article without a type icon
        p.setPen(QPen(QColor(0x70, 0x50, 0x20), 1));
        p.setBrush(QColor(0xC8, 0x98, 0x58));
        p.drawPolygon(QPolygonF({{2.5, 5.5}, {8, 2.5}, {13.5, 5.5}, {13.5, 12.5}, {8, 15}, {2.5, 12.5}}));
        p.drawPolyline(QPolygonF({{2.5, 5.5}, {8, 8.5}, {13.5, 5.5}}));
        p.drawLine(QPointF(8, 8.5), QPointF(8, 15));
        break;
    case 5: overlayMark(p, 0); break;
    case 6: person(p, blue); break;
    // The lighter figure is drawn first, shifted right, so that the darker one stands in front of
    // it.
    case 7: person(p, blue.lighter(140), 2.5); person(p, blue, -2.5); break;
    case 8: // document
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        for (int y = 5; y <= 11; y += 2)
            p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
        break;
    case 9: // counter
        disc(p, Qt::white, QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(12, 4.5));
        break;
    case 10: // gear
        // The dotted pen makes the teeth; the two discs then cover the inside of the ring and form
        // the hub.
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 3, Qt::DotLine));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        disc(p, QColor(0x90, 0x90, 0x90), QRectF(4, 4, 8, 8));
        disc(p, Qt::white, QRectF(6.5, 6.5, 3, 3));
        break;
    case 11: // tool
        p.setPen(QPen(QColor(0x70, 0x70, 0x78), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 13), QPointF(10, 6));
        disc(p, QColor(0x90, 0x90, 0x98), QRectF(8.5, 1.5, 6, 6));
        break;
    case 12: // calendar
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.fillRect(QRectF(2, 3, 12, 3), QColor(0xD0, 0x40, 0x40));
        glyph(p, QStringLiteral("1"), QColor(0x30, 0x30, 0x30), 8, QRect(0, 6, 16, 9));
        break;
    case 13: check(p, QColor(0x20, 0x90, 0x30)); break;
    case 14: cross(p, QColor(0xC8, 0x20, 0x20)); break;
    case 15: glyph(p, QStringLiteral("+"), QColor(0x20, 0x80, 0x20), 15); break;
    case 16: glyph(p, QStringLiteral("–"), QColor(0xA0, 0x20, 0x20), 15); break;
    case 17: overlayMark(p, 1); break;
    case 18: // lock
        p.setPen(QPen(QColor(0x70, 0x60, 0x20), 1.6));
        p.setBrush(Qt::NoBrush);
        // Angles are given in sixteenths of a degree, so 180 * 16 is a half circle, here the upper
        // one.
        p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
        p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
        p.setBrush(QColor(0xE0, 0xB0, 0x30));
        p.drawRect(QRectF(2.5, 7.5, 11, 7));
        break;
    case 19: // root of the work orders
        p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1));
        p.setBrush(QColor(0xC0, 0x90, 0x50));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 13), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 4.5, 7, 9));
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRect(QRectF(5.5, 1.5, 5, 3));
        break;
    // The white brush left behind by disc() fills the second, slightly smaller circle too, so just
    // its blue outline is new.
    case 20: disc(p, Qt::white); p.setPen(QPen(blue, 1.5)); p.drawEllipse(QRectF(2.5, 2.5, 11, 11)); break; // open
    case 21: disc(p, blue); glyph(p, QStringLiteral("P"), Qt::white, 9); break;                            // planned
    case 22: disc(p, QColor(0xF0, 0x90, 0x20)); glyph(p, QStringLiteral("D"), Qt::white, 9); break;       // printed
    case 23: disc(p, QColor(0x30, 0xA0, 0x40)); check(p, Qt::white, 1.8); break;                          // done
    case 24: { // order added by the refresh
        QPainterPath star;
        // Ten points, 36 degrees apart, alternate between radius 7 for the tips and 3 for the
        // notches. The first lies straight above the centre at (8, 1.5); the sine is subtracted
        // because y grows downwards.
        for (int i = 0; i < 10; ++i) {
            const qreal r = (i % 2) ? 3.0 : 7.0;
            const qreal a = M_PI / 2 + i * M_PI / 5;
            const QPointF pt(8 + r * std::cos(a), 8.5 - r * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(0xB0, 0x80, 0x00), 1));
        p.setBrush(QColor(0xFF, 0xD0, 0x30));
        p.drawPath(star);
        break;
    }
    case 25: // fault
        p.setPen(QPen(QColor(0x80, 0x10, 0x10), 1));
        p.setBrush(QColor(0xE0, 0x30, 0x30));
        p.drawPolygon(QPolygonF({{9.5, 0.5}, {3.5, 9}, {7.5, 9}, {5.5, 15.5}, {12.5, 6}, {8.5, 6}}));
        break;
    case 26: disc(p, blue); glyph(p, QStringLiteral("i"), Qt::white, 10); break; // information
    case 27: overlayMark(p, 2); break;
    case 28: overlayMark(p, 3); break;
    case 29: case 30: case 31: case 32: case 33: case 34: // deadline light
        // Image 31 takes lights[2]. The six case labels and the six colours belong together; a
        // further label without a colour would read past the array.
        disc(p, lights[size_t(index - 29)], QRectF(2.5, 2.5, 11, 11));
        break;
    // A number without a drawing still gets a picture, so the images behind it keep their places.
    default: // spare
        disc(p, QColor(0xB0, 0xB8, 0xC4));
        glyph(p, QStringLiteral("?"), Qt::white, 10);
        break;
    }
    return pm;
}

// ---- icons of IcoDaten -----------------------------------------------------------------

QString findIgnoringCase(const QString &folder, const QString &name, QDir::Filters filters)
{
    // An empty path would make QDir search the current directory. bitmapFolder returns an empty
    // string when it finds nothing, so this case does occur.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // The directory is listed and compared by hand because file systems may tell upper from lower
    // case: "BitMap" also finds "bitmap".
    for (const QString &entry : dir.entryList(filters))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The icon number of a bitmap file "_NNN.ext"; -1 for any other name.
int iconNumber(const QString &fileName)
{
    // The length test comes first, since the later ones read character 4. The extension isn't
    // looked at, so "_017.png" counts as well as "_017.bmp".
    if (fileName.size() < 5 || fileName[0] != QLatin1Char('_') || fileName[4] != QLatin1Char('.'))
        return -1;
    int id = 0;
    for (int i = 1; i <= 3; ++i) {
        const char16_t c = fileName[i].unicode();
        // Plain ASCII digits only. "_017.bmp" gives 0, 1, 17 step by step, while "_+17.bmp", which
        // a general number conversion would accept, gives -1.
        if (c < u'0' || c > u'9')
            return -1;
        id = id * 10 + (c - u'0');
    }
    return id;
}

// Whatever format the file had, the table receives BMP data.
QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A tree icon from a stored bitmap: its size fitted to the list, white transparent.
QPixmap maskedIcon(const QByteArray &bitmap)
{
    QImage image = QImage::fromData(bitmap);
    // Unreadable data still yields an image, so the icons after it don't move up by one place.
    if (image.isNull())
        return blank();
    // The fast scaling copies pixels without blending. Smooth scaling would mix the white
    // background into near-white edge pixels, which the mask below wouldn't catch.
    if (image.size() != QSize(TFmBldDlg::IconSize, TFmBldDlg::IconSize))
        image = image.scaled(TFmBldDlg::IconSize, TFmBldDlg::IconSize, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    QPixmap pm = QPixmap::fromImage(image);
    // Every pure white pixel becomes transparent, also those inside the drawing.
    pm.setMask(pm.createMaskFromColor(Qt::white, Qt::MaskInColor));
    return pm;
}

// ---- form font -------------------------------------------------------------------------

// Grids get their look from InitGrid; list boxes and images keep theirs.
bool keepsOwnFont(const QWidget *w)
{
    // Tree views are item views too, but they take the form font. A label counts as an image only
    // while it holds a pixmap.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(w))
        return !qobject_cast<const QTreeView *>(view);
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return !label->pixmap().isNull();
    return false;
}

void applyFormFont(QWidget *w, const QStringList &families)
{
    // Leaving here also spares the children of such a widget, since the recursion doesn't go on
    // below it.
    if (keepsOwnFont(w))
        return;
    // Starts from the widget's present font, so that bold or italic set on it survives.
    QFont f = w->font();
    f.setFamilies(families);
    f.setPointSize(FormFontSize);
    w->setFont(f);
    for (QObject *child : w->children()) {
        auto *cw = qobject_cast<QWidget *>(child);
        // Child objects can also be layouts or actions, hence the cast. Dialogs owned by this
        // widget are windows of their own and aren't touched.
        if (cw && !cw->isWindow())
            applyFormFont(cw, families);
    }
}

} // namespace

// ---- ImageList ---------------------------------------------------------------------------

QPixmap ImageList::withOverlay(int index, int overlay) const
{
    QPixmap pm = image(index);
    // An unknown overlay number, or one without an image, gives the plain image rather than
    // nothing.
    if (overlay < 0 || overlay >= int(overlays.size()) || overlays[size_t(overlay)] < 0 || pm.isNull())
        return pm;
    // Painting detaches this copy from the image in the list, which stays without the mark.
    QPainter p(&pm);
    p.drawPixmap(0, 0, image(overlays[size_t(overlay)]));
    return pm;
}

// ---- ScratchTree -------------------------------------------------------------------------

ScratchTree::ScratchTree() : m_collator(FmtSettings) {}

QString ScratchTree::caption(const QString &msr, const QString &bezeichnung)
{
    return msr.isEmpty() ? bezeichnung : msr + QLatin1Char('~') + bezeichnung;
}

void ScratchTree::clear()
{
    // All three lists go together, since handles index both entries and keys. Handles given out
    // before are invalid afterwards; the caption order setting stays as it was.
    m_entries.clear();
    m_keys.clear();
    m_top.clear();
}

int ScratchTree::add(int parent, const Node &node)
{
    // The handle is the entry's index, so a parent has to be added before its children. A negative
    // parent means the top level.
    const int handle = int(m_entries.size());
    m_entries.append(Entry{node, parent, {}});
    // This reference must be taken after the append above, which may move the entries in memory
    // and would leave an earlier one dangling.
    QList<int> &siblings = parent < 0 ? m_top : m_entries[parent].children;
    if (!m_captionOrder) {
        siblings.append(handle);
        return handle;
    }
    // Nodes added before caption order was switched on get their keys now.
    while (m_keys.size() < m_entries.size())
        m_keys.append(m_collator.sortKey(m_entries.at(m_keys.size()).node.caption));
    // Searches for the place behind all captions that sort the same, so equal ones keep the order
    // in which they were added. The binary search relies on the siblings being in caption order
    // already.
    const auto at = std::upper_bound(siblings.begin(), siblings.end(), handle, [&](int a, int b) {
        return m_keys.at(a).compare(m_keys.at(b)) < 0;
    });
    siblings.insert(at, handle);
    return handle;
}

QList<int> ScratchTree::children(int parent) const
{
    return parent < 0 ? m_top : m_entries.at(parent).children;
}

QList<int> ScratchTree::preOrder() const
{
    QList<int> order;
    order.reserve(m_entries.size());
    // The stack is filled in reverse so that the first sibling is taken first. With A and B on top
    // and C and D under A, the stack goes from B, A to B, D, C, and the order becomes A, C, D, B.
    QList<int> stack(m_top.rbegin(), m_top.rend());
    while (!stack.isEmpty()) {
        const int handle = stack.takeLast();
        order.append(handle);
        const QList<int> &kids = m_entries.at(handle).children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.append(*it);
    }
    return order;
}

int ScratchTree::find(int agrId) const
{
    // A linear search in the order of adding; the first node wins when an id occurs more than
    // once.
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).node.agrId == agrId)
            return i;
    return -1;
}

// ---- TFmBldDlg ---------------------------------------------------------------------------

TFmBldDlg::TFmBldDlg(Db &db, QObject *parent) : QObject(parent), m_db(db)
{
    setObjectName(QStringLiteral("FmBldDlg"));
    for (int i = 0; i < FixedImageCount; ++i)
        IlAtpTree.images.append(fixedImage(i));
    // Has to be set before prepareIconTable, because fillImageLists cuts the tree images back to
    // this count.
    StartImage = IlAtpTree.count();
    prepareIconTable();
}

TFmBldDlg::~TFmBldDlg()
{
    // If another instance has been registered meanwhile, its pointer must survive the end of this
    // one.
    if (FmBldDlg == this)
        FmBldDlg = nullptr;
}

QIcon TFmBldDlg::treeIcon(int index)
{
    return FmBldDlg ? QIcon(FmBldDlg->IlAtpTree.image(index)) : QIcon();
}

QStringList TFmBldDlg::formFontFamilies(const QString &name)
{
    static const QHash<QString, QStringList> lookAlikes = {
        // No face of Segoe UI's widths ships with Debian; Liberation Sans comes nearest.
        {QStringLiteral("segoe ui"), {QStringLiteral("Selawik"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("tahoma"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("ms sans serif"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("calibri"), {QStringLiteral("Carlito"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono")}},
    };
    // The wanted name stays first even when it isn't installed; Qt then goes on to the next family
    // in the list.
    QStringList families{name};
    if (QFontDatabase::hasFamily(name))
        return families;
    // For a missing "Segoe UI" the list becomes Segoe UI, Selawik, Liberation Sans, DejaVu Sans;
    // the second Liberation Sans is removed as a duplicate. A name not in the table gets just the
    // two general fallbacks.
    families += lookAlikes.value(name.toLower());
    families << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans");
    families.removeDuplicates();
    return families;
}

void TFmBldDlg::InitFormFont(QWidget *w)
{
    if (w)
        applyFormFont(w, formFontFamilies(FormFontName));
}

QString TFmBldDlg::bitmapFolder()
{
    return findIgnoringCase(PfadDB, QStringLiteral("BitMap"), QDir::Dirs | QDir::NoDotAndDotDot);
}

void TFmBldDlg::prepareIconTable()
{
    const QString defaultFile = findIgnoringCase(bitmapFolder(), DefaultBitmap, QDir::Files);
    // Without the default bitmap the table is left alone and the lists aren't filled, so the tree
    // has its fixed images only.
    if (defaultFile.isEmpty())
        return;
    const QVariant max = m_db.value(QStringLiteral("select max(Ico_Id) from IcoDaten"));
    // A highest id of 999 or more is taken as a sign that the table is complete, and its pictures
    // are loaded as they are. An empty table gives NULL and goes on to be filled.
    if (!max.isNull() && max.toInt() > IconCount - 2) {
        fillImageLists();
        return;
    }
    const QImage defaultImage(defaultFile);
    if (defaultImage.isNull())
        return;
    const QByteArray bitmap = bmpBytes(defaultImage);
    try {
        m_db.transaction([&](Tx &tx) {
            QSet<int> present;
            for (const DbRow &r : tx.rows(QStringLiteral("select Ico_Id from IcoDaten")))
                present.insert(r.at(0).toInt());
            for (int id = 0; id < IconCount; ++id)
                if (!present.contains(id))
                    tx.exec(QStringLiteral("insert into IcoDaten (Ico_Id, Ico_FilId, Ico_Name, Ico_Bild) "
                                           "values (?, ?, ?, ?)"),
                            {id, 0, QStringLiteral("Standard"), bitmap});
        });
    } catch (const DbError &) {
        // Another workstation filling the table at the same moment: its rows serve as well.
    }
    // Replaces default pictures by those of numbered files and ends in fillImageLists, so the
    // lists are filled on this path too.
    BitmapReload();
}

void TFmBldDlg::BitmapReload()
{
    const QString folder = bitmapFolder();
    if (!folder.isEmpty()) {
        QSet<int> present;
        for (const DbRow &r : m_db.rows(QStringLiteral("select Ico_Id from IcoDaten")))
            present.insert(r.at(0).toInt());
        // Files are read and converted before the transaction starts, which keeps it short.
        // Unreadable files are left out, and their rows keep the stored picture.
        QList<QPair<int, QByteArray>> loaded;
        const QDir dir(folder);
        // Sorted by name, which decides between files of one number: of "_012.bmp" and "_012.png"
        // the second is written last and stays.
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            const int id = iconNumber(name);
            if (id < 0 || !present.contains(id))
                continue;
            const QImage image(dir.filePath(name));
            if (!image.isNull())
                loaded.append({id, bmpBytes(image)});
        }
        try {
            m_db.transaction([&](Tx &tx) {
                for (const auto &[id, bitmap] : loaded)
                    tx.exec(QStringLiteral("update IcoDaten set Ico_Bild = ?, Ico_FilId = ? where Ico_Id = ?"),
                            {bitmap, id, id});
            });
        } catch (const DbError &) {
            showMessage(MessAlgText(3), MsgType::Error, MsgButton::Ok);
        }
    }
    // Runs after a failed update as well, so the lists then show what the table still holds.
    fillImageLists();
}

void TFmBldDlg::fillImageLists()
{
    IL1.images.clear();
    // The order by id makes list place and icon number agree as long as ids run from 0 without
    // gaps: icon 12 is then IL1 image 12 and tree image StartImage + 12.
    for (const DbRow &r : m_db.rows(QStringLiteral("select Ico_Bild from IcoDaten order by Ico_Id")))
        IL1.images.append(maskedIcon(r.at(0).toByteArray()));
    // Removes the icons of an earlier load but keeps the fixed images, so repeated reloads don't
    // pile up.
    IlAtpTree.images.resize(StartImage);
    IlAtpTree.images += IL1.images;
    IlAtpTree.overlays = OverlayImages;
}

LasResult TFmBldDlg::LadeLas(int lagId, const QString &lasIds)
{
    // The work is done by the overload taking a Tx, which a caller already inside a transaction
    // can use directly.
    return m_db.reading([&](Tx &tx) { return LadeLas(tx, lagId, lasIds); });
}

LasResult TFmBldDlg::LadeLas(Tx &tx, int lagId, const QString &lasIds, bool lock)
{
    // The k-th id of the list "id;id;...;" takes location k; text after the last ";" is
    // no entry.
    QHash<int, int> listed;
    QStringList entries = lasIds.split(QLatin1Char(';'));
    // Splitting gives at least one part even for an empty string, so there is always one to
    // remove. "7;3;" leaves 7 and 3, "7;3" leaves 7 alone.
    entries.removeLast();
    for (int k = 0; k < entries.size(); ++k) {
        bool ok = false;
        const int id = entries[k].trimmed().toInt(&ok);
        // The first mention of an id counts. An unreadable entry still uses up its place: in
        // "7;x;3;" location 3 gets key 3.
        if (ok && !listed.contains(id))
            listed.insert(id, k + 1);
    }

    LasResult result;
    // Locks the plain table rows before the join reads them, so the stock figures can't be changed
    // by another transaction in between. The fixed order by id makes concurrent callers lock in
    // the same sequence.
    if (lock)
        tx.rows(QStringLiteral("select Las_Id from LasDaten where Las_LagId = ? order by Las_Id with lock"), {lagId});
    // The outer join keeps locations without a matching LaoDaten row; they have an empty name, but
    // their stock still counts in the total.
    const DbRows rows = tx.rows(QStringLiteral("select Las_Id, Las_Bestand, Lao_Bezeichnung from LasDaten "
                                                 "left outer join LaoDaten on Las_LaoId = Lao_Id "
                                                 "where Las_LagId = ? order by Lao_Bezeichnung"),
                                  {lagId});
    for (int i = 0; i < rows.size(); ++i) {
        LasRow row;
        row.Las_Id = rows[i]["Las_Id"].toInt();
        row.Las_Bestand = rows[i]["Las_Bestand"].toDouble();
        row.Lao_Bezeichnung = rows[i]["Lao_Bezeichnung"].toString();
        // Listed locations have keys from 1 up, the others 10 plus their place in the name order,
        // which keeps them alphabetical among themselves.
        row.sortKey = listed.value(row.Las_Id, i + 10);
        result.Anzahl += row.Las_Bestand;
        result.rows.append(row);
    }
    // Listed locations before all others even when the list is longer than nine.
    std::stable_sort(result.rows.begin(), result.rows.end(), [&](const LasRow &a, const LasRow &b) {
        // With twelve ids listed, the last has key 12 while the first unlisted row may have 10;
        // comparing keys alone would put that row ahead.
        const bool aListed = listed.contains(a.Las_Id);
        const bool bListed = listed.contains(b.Las_Id);
        if (aListed != bListed)
            return aListed;
        return a.sortKey < b.sortKey;
    });
    // Built after sorting, so the text follows the final order. Each name is followed by "; ", the
    // last one too, and nameless locations are left out.
    for (const LasRow &row : result.rows)
        if (!row.Lao_Bezeichnung.isEmpty())
            result.OutputStr += row.Lao_Bezeichnung + QStringLiteral("; ");
    return result;
}

QIcon TFmBldDlg::fileIcon(const QString &fileName) const
{
    // Created at the first call, when the application object exists, and reused by later ones.
    static const QFileIconProvider provider;
    return provider.icon(QFileInfo(fileName));
}
