#pragma once

#include <QStringList>

// Words of a generated site's lists: what its equipment is and where it stands.
namespace bench {

inline const QStringList EquipmentKinds{"Pumpe",         "Kreiselpumpe", "Ventil",
                                        "Lüftungsanlage", "Kältemaschine", "Heizkessel",
                                        "Brandschutzklappe", "Aufzug",   "Ölabscheider",
                                        "Druckluftkompressor"};
inline const QStringList Places{"Gebäude A", "Gebäude B", "Halle 3", "Technikzentrale", "Dach Nord"};

} // namespace bench
