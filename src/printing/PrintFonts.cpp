#include "PrintFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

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
        entry = std::make_shared<Resolved>(Resolved{font, QFontMetricsF(font), {}});
    }
    last = entry.get();
    lastKey = std::move(key);
    return *last;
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
    return *r.widths.insert(text, r.metrics.horizontalAdvance(text) / TextUnits);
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

} // namespace PrintFonts
