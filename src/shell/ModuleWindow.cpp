#include "ModuleWindow.h"

#include "Clock.h"
#include "DBVexaProf.h"
#include "MessageCatalog.h"
#include "NumberInput.h"
#include "ProposedRows.h"
#include "ReadOnlyMode.h"
#include "ThemeIcons.h"
#include "FmBldDialog.h"
#include "MainVexaProf.h"
#include "VarGlobal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>

namespace {

// The module window a tree chooses the records of: the one it stands in, not a dialog's.
ModuleWindow *recordWindowOf(QObject *watched)
{
    auto *w = qobject_cast<QWidget *>(watched);
    auto *tree = w ? qobject_cast<QTreeView *>(w) : nullptr;
    if (!tree && w)
        tree = qobject_cast<QTreeView *>(w->parentWidget());
    if (!tree || (w != tree && w != tree->viewport()))
        return nullptr;
    for (QWidget *p = tree->parentWidget(); p; p = p->parentWidget()) {
        if (auto *window = qobject_cast<ModuleWindow *>(p))
            return window;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

bool choosesAnotherNode(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        // The tree's search by the typed start of a caption.
        return !key->text().isEmpty() && key->text().at(0).isPrint();
    }
}

// The tree of `watched` (the tree or its viewport).
QTreeView *treeOf(QObject *watched)
{
    if (auto *tree = qobject_cast<QTreeView *>(watched))
        return tree;
    return qobject_cast<QTreeView *>(watched->parent());
}

// The node highlighted is the one whose record the window shows: where the window's own handling
// of a click or a key kept the record it showed (a save refused there), the highlight goes back
// to it once the click or key has been handled.
void highlightCurrentAfterChoice(QTreeView *tree)
{
    QTimer::singleShot(0, tree, [tree] {
        QItemSelectionModel *selection = tree->selectionModel();
        const QModelIndex current = tree->currentIndex();
        if (selection && current.isValid() && !selection->isSelected(current))
            selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

// Keeps the user on the record a module window shows while its save is refused: a click or a
// key that would choose another node of the window's tree first has the window save (or drop)
// what was changed, and goes nowhere when the save is refused, so that neither the window's
// own handling of the new node nor a reload overwrites the user's input.
class RecordChoiceGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (ModuleWindow *window = recordWindowOf(watched)) {
                QTreeView *tree = treeOf(watched);
                const QModelIndex at = tree->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
                if (at.isValid() && at.siblingAtColumn(0) != tree->currentIndex().siblingAtColumn(0)
                    && !window->mayLeaveRecord())
                    m_refusedClick = true;
                else
                    highlightCurrentAfterChoice(tree);
                return m_refusedClick;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_refusedClick && recordWindowOf(watched)) {
                m_refusedClick = false;
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (ModuleWindow *window = recordWindowOf(watched); window && choosesAnotherNode(static_cast<QKeyEvent *>(event))) {
                if (!window->mayLeaveRecord())
                    return true;
                highlightCurrentAfterChoice(treeOf(watched));
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_refusedClick = false;
};
} // namespace

ModuleWindow::ModuleWindow(QWidget *parent) : QMainWindow(parent), m_modul(AktModul)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_modul >= 1 && m_modul <= ModuleCount)
        setObjectName(MenTab[m_modul].DlgName);
    setWindowIcon(moduleIcon(m_modul));
    ReadOnlyMode::setModule(this, m_modul);
    TFmBldDlg::InitFormFont(this);
    static const bool keeping = [] {
        ProposedRows::setKeeper([](const QList<ProposedRow> &rows) {
            if (ModuleWindow *window = creatingWindow())
                window->m_proposed << rows;
        });
        return true;
    }();
    Q_UNUSED(keeping)
    static const auto *guard = [] {
        auto *g = new RecordChoiceGuard(qApp);
        qApp->installEventFilter(g);
        return g;
    }();
    Q_UNUSED(guard)

    m_extras = menuBar()->addMenu(QStringLiteral("&Extras"));
    m_navigation = m_extras->addAction(QStringLiteral("Navigationsmenü"));
    m_navigation->setCheckable(true);
    m_autoSichern = m_extras->addAction(QStringLiteral("Autosichern"));
    m_autoSichern->setObjectName(QStringLiteral("MnuAutoSichern"));
    m_autoSichern->setCheckable(true);
    m_autoSichern->setChecked(AutoSichern);
    connect(m_autoSichern, &QAction::triggered, this, [](bool on) {
        AutoSichern = on;
        showAutoSichern();
    });
    connect(m_navigation, &QAction::triggered, this, [this](bool shown) {
        if (auto *main = window()->findChild<QAction *>(QStringLiteral("MenNavigation")))
            main->setChecked(shown);
    });
}

ModuleWindow::~ModuleWindow() = default;

void ModuleWindow::setAutoSaveCaption(const QString &caption)
{
    m_autoSichern->setText(caption);
}

void ModuleWindow::FormActivate()
{
    AktHelpContext = m_helpContext;
    showAutoSichern();
    if (auto *main = window()->findChild<QAction *>(QStringLiteral("MenNavigation")))
        m_navigation->setChecked(main->isChecked());
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        m_readOnly = m_modul >= 1 && m_modul <= ModuleCount && !MenTab[m_modul].MenRw && !ReadOnlyMode::optedOut(this);
        firstActivation();
    }
    if (m_readOnly) {
        ReadOnlyMode::markReadOnly(this);
        ReadOnlyMode::lockCommands(this);
        applyReadOnly();
    }
    activated();
}

void ModuleWindow::setAutoSave(AutoSave mode)
{
    m_autoSave = mode;
    m_autoSichern->setVisible(mode != AutoSave::Absent);
    m_autoSichern->setEnabled(mode == AutoSave::Switch);
    m_autoSichern->setChecked(mode == AutoSave::AlwaysOn || (mode == AutoSave::Switch && AutoSichern));
}

void ModuleWindow::showAutoSichern()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        QList<ModuleWindow *> windows = top->findChildren<ModuleWindow *>();
        if (auto *w = qobject_cast<ModuleWindow *>(top))
            windows << w;
        for (ModuleWindow *w : std::as_const(windows))
            if (w->m_autoSave == AutoSave::Switch)
                w->m_autoSichern->setChecked(AutoSichern);
    }
}

void ModuleWindow::FormDeactivate()
{
    if (m_modul >= 1 && m_modul <= ModuleCount)
        MenTab[m_modul].DlgDDat = Clock::now();
    if (!m_readOnly)
        deactivated();
}

void ModuleWindow::applyReadOnly()
{
    ReadOnlyMode::lockControls(this);
}

ModuleWindow *ModuleWindow::creatingWindow()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *window = qobject_cast<ModuleWindow *>(w))
            return window;
    return MainForm ? MainForm->activeModuleWindow() : nullptr;
}

bool ModuleWindow::Speichern()
{
    if (m_readOnly || !NumberInput::commitEdited(this))
        return false;
    if (!saveChanges())
        return false;
    ProposedRows::settle(std::exchange(m_proposed, {}));
    if (m_modul >= 1 && m_modul <= ModuleCount)
        MenTab[m_modul].DlgCDat = Clock::now();
    return true;
}

bool ModuleWindow::mayLeaveRecord()
{
    if (m_readOnly)
        return true;
    if (!NumberInput::commitEdited(this))
        return false;
    if (!hasUnsavedChanges())
        return true;
    typedInto();
    if (refusedBeforeAsking())
        return false;
    if (!hasUnsavedChanges())
        return true;
    if (AutoSichern
        || TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation, MsgButton::Yes | MsgButton::No, this)
               == MsgButton::Yes)
        return Speichern();
    discardChanges();
    return true;
}

bool ModuleWindow::dataChangedSince(int ownerModule) const
{
    const QDateTime changed = MenTab[ownerModule].DlgCDat;
    const QDateTime left = MenTab[m_modul].DlgDDat;
    return changed.isValid() && (!left.isValid() || changed > left);
}

void ModuleWindow::FormCloseQuery(bool &canClose)
{
    canClose = true;
    if (m_readOnly)
        return;
    // A number typed and not yet left is a change the window shows.
    if (!NumberInput::commitEdited(this)) {
        canClose = false;
        return;
    }
    if (!hasUnsavedChanges())
        return;
    typedInto();
    if (refusedBeforeAsking()) {
        canClose = false;
        return;
    }
    if (!hasUnsavedChanges())
        return;
    if (AutoSichern) {
        canClose = Speichern();
        return;
    }
    switch (TDM1::MessageDlgPro(MessAlgText(10), MsgType::Confirmation,
                                MsgButton::Yes | MsgButton::No | MsgButton::Cancel, this)) {
    case MsgButton::Yes:
        canClose = Speichern();
        break;
    case MsgButton::No:
        discardChanges();
        break;
    default:
        canClose = false;
        break;
    }
}

void ModuleWindow::typedInto()
{
    ProposedRows::settle(std::exchange(m_proposed, {}));
}

void ModuleWindow::closeApproved()
{
    m_closeApproved = true;
}

void ModuleWindow::closeUnattended()
{
    if (!m_readOnly && hasUnsavedChanges() && !(AutoSichern && Speichern()))
        discardChanges();
    closeApproved();
}

void ModuleWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closeApproved) {
        bool canClose = true;
        FormCloseQuery(canClose);
        if (!canClose) {
            event->ignore();
            return;
        }
    }
    AktHelpContext = 1;
    event->accept();
    // However the window was ended (its own "Beenden", its frame, the main window), its place
    // in the work area goes with it: the next window comes to the front with its menus, and
    // the window list holds only open windows.
    m_closeApproved = true;
    // Closed unsaved, the records created here are cancelled.
    ProposedRows::withdraw(std::exchange(m_proposed, {}));
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
}
