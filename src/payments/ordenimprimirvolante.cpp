/*
 * Registers the "imprimir volante" command. It turns the --cuit option into a CUIT, loads the
 * taxpayer's saved voucher through DatosGuardados, and prints it with ImprimirVolante to the
 * command's copy output. The exit code is 0 on success, 2 for an unusable CUIT, and 1 for a
 * numbered read error, a missing voucher or a report failure.
 */
#include "payments/ordenimprimirvolante.h"

#include <memory>

#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/mensajes.h"
#include "core/textoserror.h"
#include "payments/impresionvolante.h"

namespace rvx {

namespace {

const QString kOpcionCuit = QStringLiteral("--cuit");

class ImprimirVolante : public ComandoImprimir {
public:
    QString nombre() const override { return QStringLiteral("imprimir volante"); }
    QString descripcion() const override {
        return QStringLiteral("imprime el volante de pago guardado del contribuyente (las dos copias, o la vista previa) en un PDF");
    }

protected:
    QList<Opcion> opcionesFormulario() const override { return {Opcion{kOpcionCuit, QStringLiteral("CUIT"), true}}; }

    int imprimir(BaseDatos& bd, const Opciones& opciones, SalidaCopias& salida, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kOpcionCuit));
        if (!cuit) {
            error << kCuitInvalido << "\n";
            return 2;
        }
        std::optional<volante::DatosImpresion> datos;
        try {
            datos = volante::DatosGuardados(bd, *cuit);
        } catch (const ErrorNumerado& e) {
            error << cuadroError(e.numero(), e.descripcion()) << "\n";
            return 1;
        }
        if (!datos) {
            // Lo mismo que dice el diálogo de reimpresión.
            mostrarMensaje(volante::kSinVolantes, Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
            return 1;
        }
        ErrorInforme falla;
        // desdeAfuera is true so a missing voucher gets the reprint dialog's notice. The report
        // failure is collected in falla, so it can be written to the error stream after the print
        // output has already reported it.
        if (volante::ImprimirVolante(bd, *datos, salida, true, volante::kPlantilla, &falla)) return 0;
        if (falla.hay()) error << textoErrorImpresion(falla) << "\n";
        return 1;
    }
};

}  // namespace

void registrarComandosPagos() { RegistroComandos::instancia().registrar(std::make_unique<ImprimirVolante>()); }

}  // namespace rvx
