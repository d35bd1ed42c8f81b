/*
 * Registers the "importar" order, which takes Ret and Per files as free arguments, imports them
 * through CargarArchivos and prints where the log was written and how many rows entered for each
 * kind.
 */
#include "exchange/ordenimportar.h"

#include <QDir>

#include "core/comandos.h"
#include "core/configuracion.h"
#include "core/copias.h"
#include "exchange/importacionagentes.h"

namespace rvx {

namespace {

using namespace intercambio;

class OrdenImportar : public ComandoConBase {
public:
    QString nombre() const override { return QStringLiteral("importar"); }
    QString descripcion() const override {
        return QStringLiteral("importa archivos Ret*.txt y Per*.txt de agentes de retención y percepción; "
                              "escribe Resultados.log en la carpeta del programa");
    }
    QString libres() const override { return QStringLiteral("ARCHIVO..."); }

protected:
    // La base que llega abierta se vuelve a abrir en exclusiva mientras dura la importación: se
    // trabaja sobre la del estado compartido, no sobre "bd".
    int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) override {
        // A copy of the database is made first; if it fails nothing is imported.
        if (!CopiarAntesDeTrabajar(bd)) return 1;
        // CargarArchivos shows its own errors and returns nullopt, so there is nothing more to
        // print.
        const auto r = CargarArchivos(opciones.libres, carpetaRegistros());
        if (!r) return 1;
        int retenciones = 0, percepciones = 0;
        for (const ResultadoArchivo& a : r->archivos) {
            (a.tipo == TipoArchivo::Retenciones ? retenciones : percepciones) += a.importadas;
            if (!a.importado()) error << "No se importó: " << a.ruta << "\n";
        }
        if (!r->registro.isEmpty()) salida << "Registro: " << QDir::toNativeSeparators(r->registro) << "\n";
        salida << "Retenciones: " << retenciones << "\n";
        salida << "Percepciones: " << percepciones << "\n";
        // Exit code 1 if any single file did not enter, even when the others did.
        return r->todosImportados() ? 0 : 1;
    }
};

}  // namespace

void registrarOrdenImportar() {
    // Calling this twice registers the order only once.
    if (!RegistroComandos::instancia().buscar(QStringLiteral("importar")))
        RegistroComandos::instancia().registrar(std::make_unique<OrdenImportar>());
}

}  // namespace rvx
