#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class TDM1;
class TFmBldDlg;
class TDBArt;
class TDBDef;
class TDBKon;
class TDBMab;
class TDBWat;
class TMainForm;
class TSplash;

// The program's start: reads the start-up configuration through the splash and creates
// the application-wide objects in their fixed order. They live until this object ends.
class ProgramStart : public QObject
{
    Q_OBJECT
public:
    explicit ProgramStart(QStringList arguments, QObject *parent = nullptr);
    ~ProgramStart() override;

    // False when the start must end; exitCode() then tells with which code.
    bool createInstances();
    int exitCode() const { return m_exitCode; }
    // Frees the splash, logs the user in and shows the main window with the user's navigation,
    // ready for the event loop.
    void finish();

    // How long a configuration error stays on the splash.
    void setErrorDelay(int ms) { m_errorDelayMs = ms; }

signals:
    void progress(const QString &text);

private:
    void setTitel(const QString &text, bool processEvents);
    bool fail(const QString &titel);

    QStringList m_arguments;
    int m_exitCode = 0;
    int m_errorDelayMs = 4000;
    std::unique_ptr<TSplash> m_splash;
    std::unique_ptr<TMainForm> m_mainForm;
    std::unique_ptr<TDM1> m_dm1;
    std::unique_ptr<TFmBldDlg> m_fmBld;
    std::unique_ptr<TDBKon> m_kon;
    std::unique_ptr<TDBMab> m_mab;
    std::unique_ptr<TDBDef> m_def;
    std::unique_ptr<TDBArt> m_art;
    std::unique_ptr<TDBWat> m_wat;
};

// The whole program: single instance, start, event loop.
int runVexa(int argc, char **argv);

extern const char *const AppTitel;
