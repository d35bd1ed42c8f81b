/*
 * Implements the windowless "imprimir ddjj" command. It validates --cuit and --periodo, loads the
 * saved declaration the way the reprint dialog does, and prints it with its annexes through
 * ImprimirConAnexos into the SalidaCopias given by ComandoImprimir. SalidaAnotada wraps that
 * output so the first copy error can be written by the command itself. Exit code 2 means bad
 * options. Code 1 means the load did not give Cargada, some copy reported an error, or the
 * declaration print returned false.
 */
#include "declaration/ordenimprimirddjj.h"

#include "common/impresion.h"
#include "declaration/declaracion.h"
#include "declaration/impresiondeclaracion.h"

namespace rvx {

namespace {

const QString kOpcionCuit = QStringLiteral("--cuit");
const QString kOpcionPeriodo = QStringLiteral("--periodo");

// Guarda el primer error de impresión de las copias: la salida del PDF no lo muestra, lo escribe la
// orden.
class SalidaAnotada : public SalidaCopias {
public:
    explicit SalidaAnotada(SalidaCopias& salida) : salida_(salida) {}
    bool vistaPrevia() const override { return salida_.vistaPrevia(); }
    ErrorInforme copia(BaseDatos& bd, const TrabajoInforme& trabajo, const DatosCopia& datos) override {
        const ErrorInforme e = salida_.copia(bd, trabajo, datos);
        // Only the first failure is kept; later errors are still returned to the caller but never
        // overwrite it.
        if (e.hay() && !error.hay()) error = e;
        return e;
    }
    // Public so that imprimir can read it after printing; hay() stays false until some copy fails.
    ErrorInforme error;

private:
    SalidaCopias& salida_;
};

class ImprimirDdjj : public ComandoImprimir {
public:
    QString nombre() const override { return QStringLiteral("imprimir ddjj"); }
    QString descripcion() const override {
        return QStringLiteral("imprime en un PDF la declaración jurada guardada (SI2201) con sus anexos de retenciones "
                              "y percepciones; con --vista-previa, la copia para el Organismo");
    }

protected:
    QList<Opcion> opcionesFormulario() const override {
        return {Opcion{kOpcionCuit, QStringLiteral("CUIT"), true}, Opcion{kOpcionPeriodo, QStringLiteral("MM/AAAA"), true}};
    }

    int imprimir(BaseDatos& bd, const Opciones& opciones, SalidaCopias& salida, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kOpcionCuit));
        if (!cuit) {
            error << "C.U.I.T. inválido: " << opciones.value(kOpcionCuit) << "\nUso: " << uso() << "\n";
            return 2;
        }
        const auto periodo = periodoDeOpcion(opciones.value(kOpcionPeriodo));
        if (!periodo) {
            error << "Período inválido (MM/AAAA): " << opciones.value(kOpcionPeriodo) << "\nUso: " << uso() << "\n";
            return 2;
        }
        // Como el diálogo de reimpresión: la ventana limpia con el C.U.I.T., el año y el mes, cargada.
        declaracion::Declaracion pedida = declaracion::LimpiarForma(*cuit);
        pedida.encabezado.anio = periodo->anio;
        pedida.encabezado.mes = periodo->mes;
        const declaracion::Carga carga = declaracion::CargarForma(bd, pedida, declaracion::CarpetaProduccionPrimaria());
        // Any result other than Cargada ends with code 1, and this method writes nothing to the
        // error stream.
        if (carga.resultado != declaracion::ResultadoCarga::Cargada) return 1;

        SalidaAnotada anotada(salida);
        // The name is read from the register instead of a window, and the wrapped output is passed
        // so copy errors are caught.
        const bool impresa = declaracion::ImprimirConAnexos(
            bd, {carga.declaracion, declaracion::NombreContribuyente(bd, *cuit)}, anotada);
        // A caught copy error wins over the returned flag, so a declaration that printed but had a
        // failing annex copy still exits with 1.
        if (anotada.error.hay()) {
            error << textoErrorImpresion(anotada.error) << "\n";
            return 1;
        }
        return impresa ? 0 : 1;
    }
};

}  // namespace

void registrarOrdenImprimirDdjj() {
    auto& r = RegistroComandos::instancia();
    // An early return when the name exists keeps one instance however often this runs.
    if (r.buscar(QStringLiteral("imprimir ddjj"))) return;
    r.registrar(std::make_unique<ImprimirDdjj>());
}

}  // namespace rvx
