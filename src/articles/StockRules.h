#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The rules of booking stock by hand, without a window.
namespace StockRules {

// A quantity as the user types it or the program shows it: in the user's number format, or
// with a decimal comma or point, blanks around it; empty text is 0. Nothing for text that is
// not a number.
std::optional<double> parseQuantity(const QString &text);
// A quantity as the program shows it: two decimals in the user's number format.
QString quantityText(double quantity);

// A booking in takes any quantity above 0; a booking out at most what the location holds.
bool canBook(bool einBuchen, double quantity, double stock);
double newStock(bool einBuchen, double quantity, double stock);
// The booked quantity as the journal counts it: negative out of stock.
double signedQuantity(bool einBuchen, double quantity);

// "Buchung durch" the user, or the operator when the user has no name.
QString presetBookingText(const QString &userName);
// The journal keeps the text with one blank appended, as every manual booking wrote it.
QString journalText(const QString &bookingText);

// A storage location name is taken when a listed one has it in any letter case.
bool isDuplicateName(const QStringList &names, const QString &name);
bool canAddLocation(const QStringList &names, const QString &name);

} // namespace StockRules
