#pragma once
// The settings editor ("Configurações"): pick a connection settings file,
// see its four settings and write them back.
#include "startup/modGeral.h"

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTreeView;

namespace fin {

// The editor's state: the chosen file and its values. The connection string is
// shown with its password masked; a password left masked is written back as it was.
class SettingsEditor {
public:
    // Reads the file; "Arquivo inválido" and the values kept when it cannot be read.
    bool load(const QString& path);
    QString path() const { return m_path; }
    const ConnectionSettings& values() const { return m_values; }
    // The connection string as the field shows it (password masked).
    QString shownConnection() const;
    // Writes the file from the fields. `connectionField` is the field's text: each
    // password in it still shown as the mask gets the real password of the same key.
    // "Informe o string de conexão para o Banco de Dados" when the connection string is empty.
    bool save(const QString& server, const QString& connectionField, const QString& decimal,
              const QString& routines);

private:
    QString m_path;
    ConnectionSettings m_values;
};

class frmConfiguracao : public QDialog {
    Q_OBJECT
public:
    explicit frmConfiguracao(QWidget* parent = nullptr);
    SettingsEditor& logic() { return m_logic; }

    QTreeView* DirLocal;
    QListView* FileLocal;
    QLineEdit* txtServidor;
    QLineEdit* txtConexao;
    QLineEdit* txtIndicativo;
    QLineEdit* txtRotEsp;
    QPushButton* cmdAltera;
    QPushButton* cmdFim;
    QLabel* lblComentario;

    void openFolder(const QString& dir);     // shows the folder's files
    void openFile(const QString& path);      // double click on a file
    void alter();                            // "&Altera"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValues();
    // Expands the tree to the folder shown, makes it current and scrolls to it.
    void revealFolder();
    void revealFolderLater();
    SettingsEditor m_logic;
    QFileSystemModel* m_dirs;
    QFileSystemModel* m_files;
    QString m_folder;
    bool m_followFolder = true;     // until the user works in the tree
    bool m_revealPending = false;
};

} // namespace fin
