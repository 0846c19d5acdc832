#pragma once

#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

class Db;
class Tx;

// The counter settings of an equipment item, columns of AgrDaten.
class CounterSettings
{
public:
    enum Field { ZTyId, ZSPSName, ZFaktor, ZEinheit, ZIntervall, ZErfassung, FieldCount };
    // The column of each field.
    static QString column(Field field);

    // The item's settings as stored; empty when the item does not exist.
    static CounterSettings load(Db &db, int agrId);

    QVariant value(Field field) const { return m_values[field]; }
    void setValue(Field field, const QVariant &value);
    // An item has a counter when its type is set.
    bool hatZaehler() const;
    // A counter read by hand (capture mode 2) is a standard counter (type 1).
    void erfassungOderTypGewaehlt();

    bool operator==(const CounterSettings &other) const;

    // Writes the fields changed from `original` inside the caller's transaction. Another
    // user's change of one of those fields since `original` was loaded, or the item's
    // deletion, is a conflict: DbError, nothing written.
    void write(Tx &tx, int agrId, const CounterSettings &original) const;

private:
    std::array<QVariant, FieldCount> m_values;
};

// The chart option of the counter tab, `AggrZ.Ini`: "26" fixes the value axis from 0 to
// 26, anything else (and a missing or damaged file) keeps it automatic.
inline const QString AggrZFile = QStringLiteral("AggrZ.Ini");
bool chartAxisFixed(const std::optional<QStringList> &lines);
QString chartOptionLine(bool axisFixed);
