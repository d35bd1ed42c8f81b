/*
 * Registers a command that prints a contributor's saved start-of-activities form without a window.
 * It reads the --cuit option, requires a direct contributor with a stored InicioActiv row, and
 * prints through imprimirInicio. resultadoImpresion turns that outcome into the exit code, with
 * messages going to the error stream.
 */
#include "registration/comandos_formularios.h"

#include "common/impresion.h"
#include "registration/inicioactividades.h"

namespace rvx {

namespace {

const QString kCuit = QStringLiteral("--cuit");

// El C.U.I.T. de la opción, o el aviso de siempre si está mal escrito o no es de un contribuyente directo.
std::optional<Cuit> contribuyenteDeOpcion(BaseDatos& bd, const Opciones& opciones, QTextStream& error) {
    const auto cuit = cuitDeOpcion(opciones.value(kCuit));
    if (!cuit) {
        error << kCuitInvalido << "\n";
        return std::nullopt;
    }
    // leerInicio returns nothing when 8264Con has no direct ('D') row for the C.U.I.T., so a
    // well-formed number that is not a direct contributor is rejected here too.
    if (!inscripcion::leerInicio(bd, *cuit)) {
        error << QStringLiteral("Contribuyente no encontrado.") << "\n";
        return std::nullopt;
    }
    return cuit;
}

class ImprimirInicioActividades : public ComandoImprimir {
public:
    QString nombre() const override { return QStringLiteral("imprimir inicio-actividades"); }
    QString descripcion() const override {
        return QStringLiteral("imprime el formulario 2263 de inicio de actividades guardado del contribuyente");
    }

protected:
    QList<Opcion> opcionesFormulario() const override { return {Opcion{kCuit, QStringLiteral("CUIT"), true}}; }
    int imprimir(BaseDatos& bd, const Opciones& opciones, SalidaCopias& salida, QTextStream& error) override {
        const auto cuit = contribuyenteDeOpcion(bd, opciones, error);
        if (!cuit) return 1;
        // The optional already held a value in contribuyenteDeOpcion, which queries it again here.
        // hayFila is false when the contributor exists but has no InicioActiv row.
        if (!inscripcion::leerInicio(bd, *cuit)->hayFila) {
            error << QStringLiteral("El contribuyente no tiene guardado el formulario de inicio de actividades.") << "\n";
            return 1;
        }
        ErrorInforme e;
        return resultadoImpresion(inscripcion::imprimirInicio(bd, *cuit, salida, &e), e, error);
    }
};

}  // namespace

void registrarComandosFormularios() {
    RegistroComandos::instancia().registrar(std::make_unique<ImprimirInicioActividades>());
}

}  // namespace rvx
