#include "agentdecl/ventanas/frmP380.h"

#include <QLabel>
#include <QLineEdit>

#include "agentdecl/reimpresion.h"
#include "common/ventanas/campos.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "payments/impresionvolante.h"
#include "payments/ventanas/frmp460.h"

namespace rvx {

frmP380::frmP380(QWidget* padre)
    : DialogoReimpresion(QStringLiteral("frmP380"), QStringLiteral("Impresion Formulario si2301"), kTemaAyuda, padre),
      oculto_(std::make_unique<frmp460>(this)) {}

frmP380::~frmP380() = default;

void frmP380::cuitCambiado() { oculto_->IniciaForma(false); }

void frmP380::salirCuit() { cargarVolante(); }

// Al volver del selector el foco se queda donde estaba; el volante se carga como al dejar el campo.
void frmP380::despuesDelSelector() { cargarVolante(); }

bool frmP380::cargarOculto() {
    oculto_->nCuit = digitosCuit().toDouble();
    AsignarTextoMascara(oculto_->mskCuit(), MECuit_->text());
    if (!oculto_->ExisteContribuyente(oculto_->nCuit) || !oculto_->ExisteBoleta()) return false;
    AsignarTextoMascara(oculto_->mskAno(), mskAno_->text().trimmed());
    AsignarTextoMascara(oculto_->mskMes(), mskMes_->text().trimmed());
    oculto_->IniciaFormulario();
    oculto_->AsignarVencimiento();
    oculto_->CompruebaParaAcerarTotales();
    return true;
}

void frmP380::cargarVolante() {
    if (digitosCuit().isEmpty() || !cuitValidoOAvisar()) return;
    const auto guardado = reimpresion::LeerVolanteGuardado(bd(), Cuit(digitosCuit().toLongLong()));
    if (!guardado) {
        mostrarMensaje(volante::kSinVolantes, Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
        return;
    }
    cargarOculto();
    AsignarTextoMascara(mskAno_, QString::number(guardado->anio));
    AsignarTextoMascara(mskMes_, QString::number(guardado->mes));
    lblRazon_->setText(guardado->razonSocial);
    oculto_->AsignarVencimiento();
}

void frmP380::salirPeriodo(QLineEdit* campo) {
    // Sin avisos: un año fuera de 1901–9000 o un mes fuera de 1–12 solo se señala.
    const int anio = volante::numeroDeTexto(mskAno_->text().trimmed());
    const int mes = volante::numeroDeTexto(mskMes_->text().trimmed());
    const bool bien = campo == mskAno_ ? volante::anioValido(anio) : volante::mesValido(mes);
    try {
        if (!bien) {
            if (!campo->text().trimmed().isEmpty()) SenalarError(campo);
        } else if (volante::anioValido(anio) && volante::mesValido(mes) && !digitosCuit().isEmpty()) {
            cargarOculto();
        }
        if (campo == mskAno_) oculto_->AsignarVencimiento();
    } catch (...) {
        // Lo que falle aquí lo avisó la ventana del volante; el diálogo queda como estaba.
    }
}

void frmP380::imprimir(bool vistaPrevia) {
    if (vistaPrevia) estado(QStringLiteral("Generando vista previa..."));
    oculto_->SumaTodos();
    // La plantilla con su nombre de siempre: aquí los nombres de archivo distinguen mayúsculas.
    const bool bien = vistaPrevia ? oculto_->VistaPreviaDesdeAfuera(volante::kPlantilla) : oculto_->ImprimirDesdeAfuera(volante::kPlantilla);
    if (!bien) cursorNormal();
    estado(QString());
}

}  // namespace rvx
