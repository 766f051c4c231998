#pragma once

#include "report/dialogs/BarcodeFormValues.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace tovren::platform {
class DialogProvider;
}

namespace tovren::dialogs {

class BarcodeSample;

/// What the barcode editor calls back into the designer: the pickers of a data field and of an
/// expression, each giving the bracketed text to insert, or an empty text when cancelled.
struct BarcodeEditorServices
{
    std::function<QString()> pickDatabaseField;
    std::function<QString()> pickExpression;
};

/// The barcode editor: kind, error correction, content with its fields, text under the bars,
/// size, and a sample of the code as the choices stand.
///
/// Nothing reaches the code before OK; the caller then records its undo step and writes
/// values() back. OK is refused, with a message, while a module width is chosen and the typed
/// width is no number from 0.1 to 5 millimetres.
class TqxBarcodeForm : public QDialog
{
    Q_OBJECT
public:
    TqxBarcodeForm(const BarcodeFormValues &values, platform::DialogProvider &dialogs,
                   const BarcodeEditorServices &services, QWidget *parent = nullptr);
    ~TqxBarcodeForm() override;

    BarcodeFormValues values() const;
    void showValues(const BarcodeFormValues &values);
    void done(int result) override;

private:
    void refresh();
    void insertText(const QString &text);

    platform::DialogProvider &m_dialogs;
    BarcodeEditorServices m_services;
    BarcodeFormValues m_shown;
    QComboBox *m_symbology = nullptr;
    QComboBox *m_errorLevel = nullptr;
    QPlainTextEdit *m_content = nullptr;
    QCheckBox *m_showText = nullptr;
    /// The text choice of a linear code, kept while a 2D code shows the box unticked.
    bool m_showTextWanted = true;
    QRadioButton *m_fitToBox = nullptr;
    QRadioButton *m_moduleWidth = nullptr;
    QLineEdit *m_moduleMm = nullptr;
    BarcodeSample *m_sample = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace tovren::dialogs
