#pragma once

#include <QByteArray>
#include <QImage>

namespace tovren::model {
class TqxPages;
struct ReportInfo;
struct TemplateSettings;
} // namespace tovren::model

namespace tovren::app {

/// The graduation certificate with the graduate's photo and a verification code: the built-in
/// certificate's fields, a 26 x 32 mm photo box above the student number and a QR code in the
/// top right corner of the sheet.
///
/// The photo comes from 照片/<StudID>.jpg beside the store, else from the photo stored for the
/// graduate (the browse query's Photo field), cropped from the centre to the box as a passport
/// photo is. The code holds the graduate's number, name, ID card, school and graduation month.
/// It is shipped as data/templates/照片二维码证书.qxf and in the gallery, both written from
/// this layout (tovren template-save --photo); a test keeps the shipped files identical to it.
void buildPhotoCertificateTemplate(model::TqxPages &pages, model::TemplateSettings &settings,
                                   model::ReportInfo &info);

/// The template stream of the photo certificate, with the built-in certificate's dates.
QByteArray buildPhotoCertificateStream();

/// The gallery's picture of the certificate: the sheet with its fields as grey bars, the photo
/// box and the code, drawn from the layout.
QImage photoCertificateThumbnail();

/// The file name the photo box reads, relative to the store's folder.
QString photoCertificateFileName();
/// What the QR code holds, with the query's field references.
QString photoCertificateCodeContent();

} // namespace tovren::app
