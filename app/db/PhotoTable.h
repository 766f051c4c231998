#pragma once

#include <QString>

namespace tovren::db {

class TDbConnection;

/// The graduates' photos: one JPEG per student number or per identity card number.
///
/// A photo belongs to a number, not to a record, so a record re-imported from a workbook (with a
/// new ID) keeps its photo, and a photo can be stored before its graduate is. Numbers are kept
/// as PhotoTable::normalizedKey gives them.
namespace PhotoTable {

inline constexpr const char *kName = "photos";

/// Which number of a graduate a photo is filed under.
enum class Key {
    StudentNumber, ///< info.StudID
    CardNumber,    ///< info.CardID
};

/// The column of `info` holding the number: "StudID" or "CardID"; also what key_kind stores.
QString columnOf(Key key);
/// The number as photos are filed under it: without surrounding blanks, and a card number with
/// its check letter in upper case, so "11010519900307002x" finds "11010519900307002X".
QString normalizedKey(Key key, const QString &number);

bool exists(TDbConnection &connection);
/// Creates the table when the store has none; inside a transaction it goes with the
/// transaction's other work.
void create(TDbConnection &connection);

/// One photo by number: the student number's photo first, else the card number's. Binds the
/// normalized student number, then the normalized card number (null for an empty number).
QString lookupStatement();

} // namespace PhotoTable
} // namespace tovren::db
