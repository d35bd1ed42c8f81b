/*
 * Builds a fixed 500×300 frameless dialog whose labels are placed at absolute positions over a
 * background image, used both as the startup splash and as the about box. Shown non-modal during
 * startup, it displays the current step through setAccion; shown modal, the Aceptar button takes
 * that place. Aceptar or any key closes it through cerrar, which sets the wait cursor, and
 * hideEvent restores the normal cursor. An event filter on the web-address label and on the image
 * underlines the link on hover and opens the address on click.
 */
#include "core/ventanas/frmSplash.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "core/configuracion.h"
#include "core/cursor.h"
#include "core/mensajes.h"

namespace rvx {

namespace {
// The label is a child of padre with an exact geometry, and its colour comes from a style sheet;
// the transparent background lets the splash image show through.
QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int ancho, int alto, int puntos,
                 bool negrita = false, const QString& color = QStringLiteral("#1d3f6e")) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(x, y, ancho, alto);
    QFont f = l->font();
    f.setPointSize(puntos);  // tamaño entero
    f.setBold(negrita);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return l;
}
}  // namespace

frmSplash::frmSplash(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(kTituloAplicacion);
    setFixedSize(500, 300);
    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("Image1"));
    imagen->setPixmap(QPixmap(QStringLiteral(":/imagenes/splash.png")));
    // The image is stretched to fill 500×300 whatever its pixel size, and being created first it
    // stays beneath the labels created after it.
    imagen->setScaledContents(true);
    imagen->setStyleSheet(QStringLiteral("border: 1px solid #1d3f6e;"));
    imagen->setGeometry(0, 0, 500, 300);
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/imagenes/icono.png")));
    logo->setGeometry(30, 40, 64, 64);

    lblNombre_ = etiqueta(this, "lblNombre", kTituloAplicacion, 110, 38, 360, 44, 26, true);
    lblVersion_ = etiqueta(this, "lblVersion",
                           QStringLiteral("Versión %1.%2.%3.").arg(RVX_VERSION_MAYOR).arg(RVX_VERSION_MENOR).arg(RVX_VERSION_REVISION),
                           112, 84, 360, 22, 11);
    auto* descripcion = etiqueta(this, "lblDescripcion",
                                 QStringLiteral("Declaraciones juradas, volantes de pago y agentes de retención y percepción"),
                                 30, 130, 440, 40, 10, false, QStringLiteral("#2e4a6e"));
    descripcion->setWordWrap(true);
    lblFecha_ = etiqueta(this, "lblFecha", QStringLiteral("© 2026 Dirección de Rentas RVX. Todos los derechos reservados."), 30, 178, 440,
                         20, 9, false, QStringLiteral("#2e4a6e"));
    lblURL_ = etiqueta(this, "lblURL", direccionWebOrganismo(), 30, 200, 440, 20, 9, false, QStringLiteral("blue"));
    lblURL_->setCursor(Qt::PointingHandCursor);
    // Mouse tracking makes move events arrive with no button pressed, which the filter uses to
    // keep the underline on.
    lblURL_->setMouseTracking(true);
    lblURL_->installEventFilter(this);
    // Moving over the background image clears the link's underline through the same filter.
    imagen->setMouseTracking(true);
    imagen->installEventFilter(this);
    // The progress label and the Aceptar button share the lower-left area; showEvent shows only
    // one of them.
    lblAccion_ = etiqueta(this, "lblAccion", QStringLiteral("Cargando..."), 30, 252, 300, 22, 10, true);

    cmdAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar_->setDefault(true);
    // The top at 254 puts the button's bottom at 284, 16 pixels above the dialog's lower edge.
    cmdAceptar_->setGeometry(8, 300 - 16 - 30, 100, 30);  // 120 twips del borde izquierdo, 240 sobre el inferior
    connect(cmdAceptar_, &QPushButton::clicked, this, &frmSplash::cerrar);
    cargado_ = true;
}

void frmSplash::setAccion(const QString& texto) {
    lblAccion_->setText(texto);
    // The text is repainted and pending events processed at once, because startup blocks the event
    // loop; user input stays excluded so nothing is clicked mid-startup.
    lblAccion_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmSplash::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Durante el arranque se ve la acción en curso; como "Acerca de", el botón.
    const bool modal = isModal();
    // Startup uses show(), which is non-modal, so there the progress label is visible and the
    // button hidden.
    cmdAceptar_->setVisible(modal);
    lblAccion_->setVisible(!modal);
}

void frmSplash::keyPressEvent(QKeyEvent* e) {
    Q_UNUSED(e);
    // Every key closes the dialog and none reaches QDialog's own handling.
    cerrar();
}

bool frmSplash::eventFilter(QObject* o, QEvent* e) {
    if (o == lblURL_) {
        QFont f = lblURL_->font();
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            f.setUnderline(true);
            lblURL_->setFont(f);
        } else if (e->type() == QEvent::Leave) {
            f.setUnderline(false);
            lblURL_->setFont(f);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            QDesktopServices::openUrl(QUrl(direccionWebOrganismo()));
            // Consuming the release stops the label from handling it; the underline changes above
            // are not consumed.
            return true;
        }
    } else if (e->type() == QEvent::MouseMove) {
        QFont f = lblURL_->font();
        f.setUnderline(false);
        lblURL_->setFont(f);
    }
    return QDialog::eventFilter(o, e);
}

void frmSplash::cerrar() {
    // The wait cursor set here lasts until the hide that accept causes, where hideEvent calls
    // cursorNormal.
    cursorEspera();
    accept();
}

void frmSplash::hideEvent(QHideEvent* e) {
    cursorNormal();
    QDialog::hideEvent(e);
}

}  // namespace rvx
