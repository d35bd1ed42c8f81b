// Las líneas de los archivos de retenciones y percepciones de los agentes, por la importación
// entera: el primer renglón de la entrada es el nombre del archivo ("Ret..." o "Per..." eligen los
// controles), el resto su contenido. Todo corre dentro de una transacción que se deshace, así la
// base queda igual para la próxima entrada.
#include <QFile>

#include "apoyo.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/errordisco.h"
#include "exchange/importacionagentes.h"

using namespace rvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    fuzz::iniciar();
    const fuzz::ArchivoEntrada e = fuzz::archivoDeEntrada(datos, largo);
    const QString ruta = fuzz::escribir(e.nombre, e.contenido);
    BaseDatos& bd = fuzz::base();
    Transaccion deshacer(bd);
    try {
        const auto r = intercambio::ImportarArchivosAgentes(bd, {ruta}, fuzz::carpeta());
        for (const intercambio::ResultadoArchivo& a : r.archivos)
            fuzz::exigir(!a.importado() || a.rechazadas == 0, "entró un archivo con líneas rechazadas");
    } catch (const ErrorBD&) {
    } catch (const ErrorDisco&) {
    }
    QFile::remove(ruta);
    return 0;
}
