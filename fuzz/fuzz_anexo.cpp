// Los anexos de retenciones y percepciones sufridas: el primer renglón de la entrada es el nombre del
// archivo (tipo, C.U.I.T. y período salen de él), el resto su contenido; se importa para marzo de 2026.
#include "apoyo.h"
#include "declaration/importacionanexo.h"

using namespace rvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    fuzz::importarEntrada(datos, largo, [](BaseDatos& bd, const QString& ruta) {
        declaracion::PedidoImportacion p;
        p.anio = 2026;
        p.mes = 3;
        p.archivos = {ruta};
        p.carpetaRegistro = fuzz::carpeta();
        const auto r = declaracion::ImportarAnexo(bd, p);
        fuzz::exigir(!r.bloqueada() || r.importadas == 0, "entraron filas de un anexo con problemas");
    });
    return 0;
}
