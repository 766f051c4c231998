#pragma once

#include <QDialog>
#include <QFont>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tovren::dialogs {

/// The families templates name by their own names, offered beside the installed ones so a
/// chosen face is stored as the template's own (宋体, not the face that stands in for it here).
QStringList templateFontFamilies();

/// Face, style, size and effects of a text, each typed or picked from its list, over a sample.
///
/// It opens on the text's own face even where that face is only a name the font rules map to
/// another, and a face typed by name is kept as typed.
class TqxFontDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TqxFontDialog(const QFont &initial, QWidget *parent = nullptr);

    QFont selectedFont() const;

    QLineEdit *familyEdit() const { return m_familyEdit; }
    QListWidget *styleList() const { return m_styles; }
    QLineEdit *sizeEdit() const { return m_sizeEdit; }

private:
    void showSample();
    void acceptIfValid();

    QLineEdit *m_familyEdit = nullptr;
    QListWidget *m_families = nullptr;
    QListWidget *m_styles = nullptr;
    QLineEdit *m_sizeEdit = nullptr;
    QListWidget *m_sizes = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    QLabel *m_sample = nullptr;
};

} // namespace tovren::dialogs
