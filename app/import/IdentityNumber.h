#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tovren::import {

/// What a resident identity number says about itself.
struct IdentityCheck
{
    /// Why the number cannot be right, in Chinese; empty when it can.
    QString problem;
    /// The birth date the number carries, when it carries a real one.
    std::optional<QDate> birth;

    bool valid() const { return problem.isEmpty(); }
};

/// Checks an identity number: 18 characters (17 digits and a check character, 0-9 or X in
/// either case, birth date YYYYMMDD at positions 7-14) or the old 15 digits (birth date YYMMDD
/// at positions 7-12, in the 1900s). The birth date must be a real day from 1900 to @p today.
/// Surrounding spaces are ignored; an empty number is not checked and counts as valid.
IdentityCheck checkIdentityNumber(const QString &number, const QDate &today = QDate::currentDate());

/// The identity number and birth date fields of one record, as text.
struct IdentityFields
{
    QString cardId;
    QString birth;
    QString birthYear;
    QString birthMonth;
    QString birthDay;
};

/// Why a record's identity number is wrong, or why its birth date contradicts the number's;
/// empty when neither. A birth date is compared when Birth is a date, else when BirthYear,
/// BirthMonth and BirthDay together make one; a date in neither form is left alone.
QString identityProblem(const IdentityFields &fields, const QDate &today = QDate::currentDate());

} // namespace tovren::import
