/*
 * Holds an item's six counter settings as a working copy, to be compared with the copy first
 * loaded and written back with a conflict check. The caller keeps both copies: one from load stays
 * untouched, the other takes the edits, and write compares the two and updates the differing
 * columns in the caller's transaction. The last two functions translate the chart's axis option
 * from and to its text line.
 */
#include "CounterSettings.h"

#include "Db.h"

namespace {

constexpr int HandAblesung = 2;
constexpr int StandardZaehler = 1;

bool isEmpty(const QVariant &v)
{
    return isNullValue(v) || v.toString().isEmpty();
}

// Null and empty text count as equal, so clearing an already null field is no change. Other values
// are compared as text: the number 2 equals the text "2", but "2" and "2.0" differ.
bool same(const QVariant &a, const QVariant &b)
{
    if (isEmpty(a) || isEmpty(b))
        return isEmpty(a) == isEmpty(b);
    return a.toString() == b.toString();
}

} // namespace

QString CounterSettings::column(Field field)
{
    static const QStringList columns{"Agr_ZTyId",     "Agr_ZSPSName",   "Agr_ZFaktor",
                                     "Agr_ZEinheit", "Agr_ZIntervall", "Agr_ZErfassung"};
    return columns.at(field);
}

CounterSettings CounterSettings::load(Db &db, int agrId)
{
    CounterSettings s;
    const auto row = db.row("select Agr_ZTyId, Agr_ZSPSName, Agr_ZFaktor, Agr_ZEinheit, Agr_ZIntervall, "
                            "Agr_ZErfassung from AgrDaten where Agr_Id = ?",
                            {agrId});
    // The select lists its columns in the order of the enum Field, and write reads its locked row
    // by the same index. A new field needs its place in the enum, in column and in both selects.
    if (row)
        for (int f = 0; f < FieldCount; ++f)
            s.m_values[f] = row->at(f);
    return s;
}

void CounterSettings::setValue(Field field, const QVariant &value)
{
    m_values[field] = isEmpty(value) ? QVariant() : value;
}

bool CounterSettings::hatZaehler() const
{
    return !isEmpty(m_values[ZTyId]);
}

void CounterSettings::erfassungOderTypGewaehlt()
{
    if (!isEmpty(m_values[ZErfassung]) && m_values[ZErfassung].toInt() == HandAblesung
        && m_values[ZTyId].toInt() != StandardZaehler)
        m_values[ZTyId] = StandardZaehler;
}

bool CounterSettings::operator==(const CounterSettings &other) const
{
    for (int f = 0; f < FieldCount; ++f)
        if (!same(m_values[f], other.m_values[f]))
            return false;
    return true;
}

void CounterSettings::write(Tx &tx, int agrId, const CounterSettings &original) const
{
    QStringList assignments;
    QVariantList values;
    QList<Field> changed;
    for (int f = 0; f < FieldCount; ++f) {
        if (same(m_values[f], original.m_values[f]))
            continue;
        changed << Field(f);
        assignments << column(Field(f)) + " = ?";
        values << m_values[f];
    }
    if (changed.isEmpty())
        return;
    // The lock holds the row until the caller's transaction ends, so nobody can change it between
    // this comparison and the update.
    const auto stored = tx.row("select Agr_ZTyId, Agr_ZSPSName, Agr_ZFaktor, Agr_ZEinheit, Agr_ZIntervall, "
                               "Agr_ZErfassung from AgrDaten where Agr_Id = ? with lock",
                               {agrId});
    if (!stored)
        throw DbError(QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer gelöscht."));
    // Just the fields about to be written are compared. If another user changed the unit while
    // this one changed the factor, both changes survive.
    for (Field f : changed)
        if (!same(stored->at(f), original.m_values[f]))
            throw DbError(QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert (%1).")
                              .arg(column(f)));
    // The id goes in last because its placeholder stands behind those of the assignments.
    values << agrId;
    tx.exec("update AgrDaten set " + assignments.join(", ") + " where Agr_Id = ?", values);
}

bool chartAxisFixed(const std::optional<QStringList> &lines)
{
    return lines && !lines->isEmpty() && lines->first().trimmed() == QLatin1String("26");
}

QString chartOptionLine(bool axisFixed)
{
    return axisFixed ? QStringLiteral("26") : QStringLiteral("Auto");
}
