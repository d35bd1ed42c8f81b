/*
 * Warns that the regional number settings cannot be used for amounts, and keeps asking until they
 * can. VerificarConfiguracionRegional reads the separators. While ConfiguracionRegionalUsable
 * rejects them, it shows frmLocale modally and reads them again: Reintentar or Esc repeat the
 * check, and Cancelar ends with false. frmLocale only lays out the icon, message and buttons, and
 * can launch a desktop region panel without closing itself. Once the settings are usable, the
 * first character of the number decimal symbol is stored for the rest of the program.
 */
#include "common/ventanas/frmlocale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include "core/mensajes.h"

namespace rvx {

const QString frmLocale::kMensaje = QStringLiteral(
    "La configuración regional de su PC no es correcta.\n\n"
    "Posibles causas:\n\n"
    " -. En número: El Símbolo decimal es igual al Símbolo de separación de miles.\n"
    " -. En Moneda: El Símbolo decimal es igual al Símbolo de separación de miles.\n"
    " -. Símbolo decimal en Número diferente a Símbolo decimal en Moneda.\n"
    " -. Símbolo de separación de miles en Número diferente a Símbolo de separación de miles en Moneda.");

frmLocale::frmLocale(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmLocale"));
    setWindowTitle(QStringLiteral("Atención"));
    setModal(true);

    auto* imgExc = new QLabel(this);
    imgExc->setObjectName(QStringLiteral("imgExc"));
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    imgExc->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(lado, lado));
    imgExc->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* lblMsg = new QLabel(kMensaje, this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setTextFormat(Qt::PlainText);

    auto* cmdConfiguracion = new QPushButton(QStringLiteral("Configuración &Regional"), this);
    cmdConfiguracion->setObjectName(QStringLiteral("cmdConfiguracion"));
    cmdConfiguracion->setDefault(true);
    auto* cmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
    cmdReintentar->setObjectName(QStringLiteral("cmdReintentar"));
    auto* cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

    connect(cmdConfiguracion, &QPushButton::clicked, this, &frmLocale::abrirConfiguracionRegional);
    // Reintentar only rejects the dialog; the caller then reads the settings again.
    connect(cmdReintentar, &QPushButton::clicked, this, &QDialog::reject);
    // Cancelar finishes with code 2 (Terminar), distinct from Rejected, so the caller can tell it
    // apart from Reintentar and Esc.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { done(Terminar); });

    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(16);
    arriba->addWidget(imgExc, 0, Qt::AlignTop);
    arriba->addWidget(lblMsg, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdConfiguracion);
    botones->addWidget(cmdReintentar);
    botones->addWidget(cmdCancelar);

    auto* todo = new QVBoxLayout(this);
    // SetFixedSize holds the dialog at its layout's size hint, so the long message sets the width
    // and the user cannot resize it.
    todo->setSizeConstraint(QLayout::SetFixedSize);
    todo->setContentsMargins(16, 16, 16, 12);
    todo->setSpacing(16);
    todo->addLayout(arriba);
    todo->addLayout(botones);
}

void frmLocale::abrirConfiguracionRegional() {
    // Cada escritorio tiene su propio panel de región y formatos; se usa el primero que esté instalado.
    struct Panel {
        const char* programa;
        QStringList argumentos;
    };
    const Panel paneles[] = {
        {"gnome-control-center", {QStringLiteral("region")}},
        {"systemsettings", {QStringLiteral("kcm_regionandlang")}},
        {"systemsettings5", {QStringLiteral("formats")}},
        {"lxqt-config-locale", {}},
        {"xfce4-settings-manager", {}},
    };
    // Each candidate is looked up on the PATH, and one that is found but fails to start falls
    // through to the next. A successful start returns at once and leaves the dialog open, so the
    // user can press Reintentar afterwards.
    for (const Panel& p : paneles) {
        const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(p.programa));
        if (!ruta.isEmpty() && QProcess::startDetached(ruta, p.argumentos)) return;
    }
    // This is reached only when no panel started, and it gives manual instructions instead.
    mostrarMensaje(
        QStringLiteral(
            "No se encontró en este equipo el programa de configuración regional del escritorio.\n\n"
            "En la configuración de idioma y región del sistema elija un formato en el que el símbolo "
            "decimal sea distinto del símbolo de separación de miles, el mismo para números y para moneda "
            "(por ejemplo Español - Argentina: 1.234,56).\n\n"
            "Sin escritorio, el formato lo dan las variables de entorno LC_ALL, LC_NUMERIC, LC_MONETARY "
            "y LANG (por ejemplo LANG=es_AR.UTF-8).\n\n"
            "El programa toma el formato nuevo al volver a abrirlo."),
        Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
}

bool VerificarConfiguracionRegional(QWidget* padre) {
    // Uses the system separators as the default reader.
    return VerificarConfiguracionRegional(LeerSeparadoresRegionales, padre);
}

bool VerificarConfiguracionRegional(const std::function<SeparadoresRegionales()>& leer, QWidget* padre) {
    SeparadoresRegionales simbolos = leer();
    // Each pass builds a fresh dialog, and there is no limit on the number of retries.
    while (!ConfiguracionRegionalUsable(simbolos)) {
        frmLocale aviso(padre);
        if (aviso.exec() == frmLocale::Terminar) return false;
        simbolos = leer();
    }
    // An empty number decimal symbol is stored as a null QChar.
    FijarSimboloDecimal(simbolos.decimalNumero.isEmpty() ? QChar() : simbolos.decimalNumero.front());
    return true;
}

}  // namespace rvx
