#include "PrintFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString Univers = QStringLiteral("Univers");
const QString UniversLight = QStringLiteral("Univers 45 Light");
const QString LiberationSans = QStringLiteral("Liberation Sans");

bool installed(const QString &family)
{
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it == known.constEnd())
        it = known.insert(family, QFontDatabase::hasFamily(family));
    return *it;
}

struct Resolved
{
    QFont font;
    QFontMetricsF metrics;
    // Widths already measured: printouts measure the same labels and field texts again and again.
    QHash<QString, double> widths;
    QHash<QChar, std::optional<PrintFonts::RectangleGlyph>> rectangles;
};

struct FontKey
{
    QString name;
    double size;
    int style;
    bool operator==(const FontKey &) const = default;
};

size_t qHash(const FontKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.size, key.style);
}

Resolved &resolved(const PrnFont &f)
{
    static QHash<FontKey, std::shared_ptr<Resolved>> cache;
    static Resolved *last = nullptr;
    static FontKey lastKey;
    if (last && lastKey.size == f.size && lastKey.style == f.style && lastKey.name == f.name)
        return *last;

    FontKey key{f.name, f.size, f.style};
    std::shared_ptr<Resolved> &entry = cache[key];
    if (!entry) {
        const QString fam = PrintFonts::family(f.name);
        QFont font(fam);
        font.setPixelSize(std::max(1, int(std::lround(f.size * 254.0 / 72.0 * PrintFonts::TextUnits))));
        font.setBold(f.style & fsBold);
        font.setItalic(f.style & fsItalic);
        font.setUnderline(f.style & fsUnderline);
        font.setStrikeOut(f.style & fsStrikeOut);
        // The letter head's two Univers faces differ in weight; on a stand-in family the weight
        // carries that difference.
        if (f.name.compare(Univers, Qt::CaseInsensitive) == 0 && fam != f.name)
            font.setWeight(QFont::Bold);
        else if (f.name.compare(UniversLight, Qt::CaseInsensitive) == 0 && fam == Univers)
            font.setWeight(QFont::Light);
        // Printed text is placed glyph by glyph as designed: no grid fitting, no kerning (the
        // widths are then those of the original face in every renderer).
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferQuality));
        font.setKerning(false);
        entry = std::make_shared<Resolved>(Resolved{font, QFontMetricsF(font), {}, {}});
    }
    last = entry.get();
    lastKey = std::move(key);
    return *last;
}

// Whether `outline` is exactly its bounding box: a closed run of four axis-parallel edges
// through the box's four corners.
bool isBox(const QPainterPath &outline)
{
    const QRectF box = outline.boundingRect();
    if (outline.elementCount() != 5 || box.isEmpty())
        return false;
    QList<QPointF> corners;
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        if (e.isMoveTo() != (i == 0) || e.isCurveTo())
            return false;
        const QPointF p(e.x, e.y);
        if ((p.x() != box.left() && p.x() != box.right()) || (p.y() != box.top() && p.y() != box.bottom()))
            return false;
        if (i > 0) {
            const QPointF q = corners.last();
            if (p.x() != q.x() && p.y() != q.y())
                return false;
        }
        if (i < 4 && corners.contains(p))
            return false;
        corners << p;
    }
    return corners.first() == corners.last();
}

std::optional<PrintFonts::RectangleGlyph> measureRectangle(const Resolved &r, const PrnFont &f, QChar c)
{
    if (f.style & (fsItalic | fsUnderline | fsStrikeOut))
        return std::nullopt;
    const QRawFont raw = QRawFont::fromFont(r.font);
    if (!raw.isValid() || raw.style() != QFont::StyleNormal)
        return std::nullopt;
    // A weight the face lacks is made up by thickening the outline when drawing.
    if (r.font.weight() > QFont::Medium && raw.weight() < QFont::DemiBold)
        return std::nullopt;
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(c));
    if (glyphs.size() != 1 || glyphs.first() == 0)
        return std::nullopt;
    const QPainterPath outline = raw.pathForGlyph(glyphs.first());
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    // The run is laid out with the metrics' advance: the marks only fall on the glyphs' places
    // when both agree.
    const double advance = r.metrics.horizontalAdvance(c);
    if (!isBox(outline) || advances.size() != 1 || advances.first().x() != advance)
        return std::nullopt;
    return PrintFonts::RectangleGlyph{outline.boundingRect(), advance};
}

// A character that ends a line or jumps to a tab stop, which a line of print has not.
bool breaksLine(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

} // namespace

namespace PrintFonts {

QString family(const QString &requested)
{
    static const QHash<QString, QString> metricTwins = {
        {QStringLiteral("arial"), LiberationSans},
        {QStringLiteral("helvetica"), LiberationSans},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    if (requested.isEmpty())
        return family(QStringLiteral("Arial"));
    if (installed(requested))
        return requested;
    const QString lower = requested.toLower();
    if (lower == UniversLight.toLower())
        return installed(Univers) ? Univers : LiberationSans;
    if (lower == Univers.toLower())
        return LiberationSans;
    const auto twin = metricTwins.constFind(lower);
    if (twin != metricTwins.constEnd() && installed(*twin))
        return *twin;
    return requested; // the platform's own substitution
}

QString printedLine(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), breaksLine))
        return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!breaksLine(text[i])) {
            line += text[i];
            continue;
        }
        line += u' ';
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return line;
}

QFont qfont(const PrnFont &font)
{
    return resolved(font).font;
}

double textWidth(const PrnFont &font, const QString &text)
{
    if (text.isEmpty())
        return 0;
    Resolved &r = resolved(font);
    auto it = r.widths.constFind(text);
    if (it != r.widths.constEnd())
        return *it;
    if (r.widths.size() > 4096)
        r.widths.clear();
    return *r.widths.insert(text, r.metrics.horizontalAdvance(printedLine(text)) / TextUnits);
}

QSizeF textSize(const PrnFont &font, const QString &text)
{
    const QFontMetricsF &m = resolved(font).metrics;
    return {textWidth(font, text), (m.ascent() + m.descent()) / TextUnits};
}

double ascent(const PrnFont &font)
{
    return resolved(font).metrics.ascent() / TextUnits;
}

std::optional<RectangleGlyph> rectangleGlyph(const PrnFont &font, QChar c)
{
    Resolved &r = resolved(font);
    auto it = r.rectangles.constFind(c);
    if (it == r.rectangles.constEnd())
        it = r.rectangles.insert(c, measureRectangle(r, font, c));
    return *it;
}

} // namespace PrintFonts
