#include "agentdecl/ventanas/frmp310.h"

#include <QLabel>
#include <QLineEdit>

#include "agentdecl/reimpresion.h"
#include "common/validacion.h"
#include "common/ventanas/campos.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "declaration/impresiondeclaracion.h"
#include "declaration/ventanas/frmp210.h"

namespace rvx {

frmp310::frmp310(QWidget* padre)
    : DialogoReimpresion(QStringLiteral("frmp310"), QStringLiteral("Impresión Formulario  201"), kTemaAyuda, padre),
      oculto_(std::make_unique<frmp210>(this)) {}

frmp310::~frmp310() = default;

void frmp310::cuitCambiado() { oculto_->LimpiarForma(); }

void frmp310::salirCuit() {
    if (digitosCuit().isEmpty() || !cuitValidoOAvisar()) return;
    lblRazon_->setText(reimpresion::RazonSocial(bd(), Cuit(digitosCuit().toLongLong())));
}

void frmp310::despuesDelSelector() { mskAno_->setFocus(); }

void frmp310::salirPeriodo(QLineEdit* campo) {
    const QString texto = campo->text().trimmed();
    if (campo == mskAno_ && !texto.isEmpty() && texto.size() < 4) {
        mostrarMensaje(QStringLiteral("Año inválido."), Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        SenalarError(mskAno_);
        return;
    }
    if (campo == mskMes_ && (texto.toInt() < 1 || texto.toInt() > 12)) {
        mostrarMensaje(QStringLiteral("Mes inválido."), Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        SenalarError(mskMes_);
        return;
    }
    cargar();
}

void frmp310::cargar() {
    estado(QStringLiteral("Cargando datos..."));
    auto campo = [this](const char* nombre) { return oculto_->findChild<QLineEdit*>(QString::fromLatin1(nombre)); };
    AsignarTextoMascara(campo("mskCuit"), MECuit_->text());
    oculto_->LimpiarForma();
    AsignarTextoMascara(campo("mskAno"), mskAno_->text().trimmed());
    AsignarTextoMascara(campo("mskMes"), mskMes_->text().trimmed());
    const int mes = mskMes_->text().trimmed().toInt();
    // Solo un contribuyente válido y un mes de verdad: con otra cosa la ventana oculta avisaría que no
    // tiene actividades, después del aviso del campo.
    if (ValidarCuit(digitosCuit()) && mes >= 1 && PeriodoNumerico(mskAno_->text().trimmed(), mskMes_->text().trimmed()) != 0) {
        // El nombre va en el código PDF417 de la declaración; la ventana oculta lo toma de su rótulo,
        // que solo llena cuando el usuario deja su campo de C.U.I.T.
        if (auto* nombre = oculto_->findChild<QLabel*>(QStringLiteral("lblContribuyente")))
            nombre->setText(declaracion::NombreContribuyente(bd(), Cuit(digitosCuit().toLongLong())));
        oculto_->CargarForma();
    }
    estado(QString());
}

void frmp310::imprimir(bool vistaPrevia) {
    estado(vistaPrevia ? QStringLiteral("Generando vista previa...") : QStringLiteral("Generando impresion..."));
    // En papel la ventana de la declaración imprime la declaración y después los anexos de
    // retenciones y de percepciones, cada uno salga como salga el anterior; la vista previa, solo la
    // declaración.
    oculto_->Imprimir(vistaPrevia);
    estado(QString());
}

}  // namespace rvx
