/*
 * Builds the parts shared by the registration form windows: the taxpayer row (masked C.U.I.T.
 * field, "..." button and name label), the bottom command row, and a tab strip walked with
 * previous and next buttons. A derived window calls these builders while laying itself out and
 * calls terminarArmado last, so the event filter reaches every widget already created. Subclasses
 * share limpiando_ with this code: while it is set, text the program writes into the C.U.I.T. does
 * not clear the screen. Key presses with only Ctrl held, and left clicks on the "..." button, go
 * to the subclass through selectorContribuyentes and atajo.
 */
#include "registration/ventanas/formulario.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ventanas/campos.h"

#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/lectores.h"
#include "core/ventanas/MDIfrmPpal.h"

namespace rvx {

FormularioInscripcion::FormularioInscripcion(const QString& nombre, const QString& titulo, int temaAyuda, QWidget* padre)
    : Dialogo(nombre, titulo, temaAyuda, padre) {}

QHBoxLayout* FormularioInscripcion::armarContribuyente(QWidget* padre) {
    mskCuit_ = Campo(padre, "mskCuit", 0, QStringLiteral("99-99999999-9"));
    cmdSeleccionar_ = BotonSelector(padre, "cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    lblContribuyente_ = Visor(padre, "lblContribuyente", 40);
    auto* fila = new QHBoxLayout;
    fila->addWidget(Rotulo(padre, QStringLiteral("Contribuyente:"), "lblCuit", mskCuit_));
    fila->addWidget(mskCuit_);
    fila->addWidget(cmdSeleccionar_);
    fila->addWidget(lblContribuyente_, 1);
    // Clears only when a taxpayer is on screen (label not empty) and the user made the change.
    // limpiar(false) keeps the typed C.U.I.T.
    connect(mskCuit_, &QLineEdit::textChanged, this, [this] {
        if (!limpiando_ && !lblContribuyente_->text().isEmpty()) limpiar(false);
    });
    return fila;
}

QWidget* FormularioInscripcion::armarMarcoContribuyente() {
    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("fraContribuyente"));
    marco->setLayout(armarContribuyente(marco));
    return marco;
}

QHBoxLayout* FormularioInscripcion::armarOrdenes(const QString& actualizar, const QString& imprimir, const char* salir) {
    cmdActualizar_ = Boton(this, "cmdActualizar", actualizar);
    cmdImprimir_ = Boton(this, "cmdImprimir", imprimir);
    // Stays off until a subclass turns it on after a successful save.
    cmdImprimir_->setEnabled(false);
    QPushButton* ayuda = botonAyuda(this, "cmdAyuda");
    auto* fila = Fila({cmdActualizar_, cmdImprimir_, ayuda, botonSalir(this, salir)}, false);
    connect(cmdActualizar_, &QPushButton::clicked, this, [this] { this->actualizar(); });
    connect(cmdImprimir_, &QPushButton::clicked, this, [this] { this->imprimir(); });
    return fila;
}

QTabWidget* FormularioInscripcion::armarPestanas(const QList<QPair<QString, QWidget*>>& paginas, QHBoxLayout* ordenes) {
    TabStrip_ = new QTabWidget(this);
    TabStrip_->setObjectName(QStringLiteral("TabStrip"));
    for (int i = 0; i < paginas.size(); ++i) {
        auto* fra = new QWidget;
        fra->setObjectName(QStringLiteral("fraDatos(%1)").arg(i));
        auto* capa = new QVBoxLayout(fra);
        capa->setContentsMargins(6, 6, 6, 6);
        capa->addWidget(paginas[i].second);
        TabStrip_->addTab(fra, paginas[i].first);
    }
    // Connected only after every page is added. addTab on the first page emits currentChanged(0),
    // and elegirPestana uses cmdAnterior_ and cmdSiguiente_, which do not exist yet at that point.
    connect(TabStrip_, &QTabWidget::currentChanged, this, &FormularioInscripcion::elegirPestana);
    cmdAnterior_ = Boton(this, "cmdAnterior", QStringLiteral("< A&nterior"));
    cmdSiguiente_ = Boton(this, "cmdSiguiente", QStringLiteral("Si&guiente >"));
    ordenes->addStretch(1);
    ordenes->addWidget(cmdAnterior_);
    ordenes->addWidget(cmdSiguiente_);
    // On the first page, index -1 is ignored by elegirPestana. Focus then goes to the first field
    // of whichever page is current.
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] {
        elegirPestana(TabStrip_->currentIndex() - 1);
        EnfocarPrimerCampo(TabStrip_->currentWidget());
    });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] {
        elegirPestana(TabStrip_->currentIndex() + 1);
        EnfocarPrimerCampo(TabStrip_->currentWidget());
    });
    return TabStrip_;
}

// Example with 4 pages and index 3: only page 3 is enabled, Anterior is on and Siguiente is off (3
// < 3 fails). When the buttons change the index, setCurrentIndex emits currentChanged, which calls
// this method again with the same index. That repeats the same work, so the result does not
// change.
void FormularioInscripcion::elegirPestana(int indice) {
    const int cantidad = TabStrip_->count();
    if (indice < 0 || indice >= cantidad) return;
    if (TabStrip_->currentIndex() != indice) TabStrip_->setCurrentIndex(indice);
    for (int i = 0; i < cantidad; ++i) TabStrip_->widget(i)->setEnabled(i == indice);
    cmdAnterior_->setEnabled(indice > 0);
    cmdSiguiente_->setEnabled(indice < cantidad - 1);
}

void FormularioInscripcion::terminarArmado() {
    // Only widgets that exist now get the filter. Widgets created after this call do not see the
    // Ctrl shortcuts.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);  // Esc en un menú lo cierra a él
    // Every open main window gets an empty message, which clears its status text.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<MDIfrmPpal*>(w)) p->Mensaje(QString());
}

void FormularioInscripcion::elegirContribuyente() {
    frmPContribuyentes selector(this);
    selector.setTipoContribuyente(0);
    selector.exec();
    // Marks the C.U.I.T. written by LeerContribuyente as program input, so the textChanged handler
    // does not clear the screen.
    limpiando_ = true;
    LeerContribuyente(mskCuit_, lblContribuyente_);
    limpiando_ = false;
    activateWindow();
}

void FormularioInscripcion::volverDeLaVistaPrevia() { activateWindow(); }

bool FormularioInscripcion::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Other modifiers are masked in, so the shortcut needs exactly Ctrl. Ctrl+Shift+C, for
        // example, does not match.
        const auto mod = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
        if (mod == Qt::ControlModifier) {
            // Ctrl+C is consumed in every control, text fields included, so it never reaches a
            // field as a copy.
            if (tecla->key() == Qt::Key_C) {
                selectorContribuyentes();
                return true;
            }
            if (atajo(tecla->key())) return true;
        }
    }
    // Returning true for the press on "..." keeps the button from receiving it.
    if (evento->type() == QEvent::MouseButtonPress && objeto == cmdSeleccionar_ &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        selectorContribuyentes();
        return true;
    }
    return Dialogo::eventFilter(objeto, evento);
}

}  // namespace rvx
