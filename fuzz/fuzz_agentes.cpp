// Las líneas de los archivos de retenciones y percepciones de los agentes, por la importación
// entera: el primer renglón de la entrada es el nombre del archivo ("Ret..." o "Per..." eligen los
// controles), el resto su contenido.
#include "apoyo.h"
#include "exchange/importacionagentes.h"

using namespace rvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    fuzz::importarEntrada(datos, largo, [](BaseDatos& bd, const QString& ruta) {
        const auto r = intercambio::ImportarArchivosAgentes(bd, {ruta}, fuzz::carpeta());
        for (const intercambio::ResultadoArchivo& a : r.archivos)
            fuzz::exigir(!a.importado() || a.rechazadas == 0, "entró un archivo con líneas rechazadas");
    });
    return 0;
}
