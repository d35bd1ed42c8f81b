// El archivo de transferencia de los datos fijos: la entrada son los bytes de un TRANSF.MDB, que la
// actualización abre junto a la base de trabajo y copia tabla por tabla. Cada tabla va en su propia
// transacción, así que la base queda siempre entera: después de cada entrada se comprueba.
#include <QDir>
#include <QFile>

#include "apoyo.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "exchange/datosfijos.h"

using namespace rvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    fuzz::iniciar();
    BaseDatos& bd = fuzz::base();
    const QString ruta =
        fuzz::escribir(intercambio::kArchivoTransferencia, QByteArray(reinterpret_cast<const char*>(datos), qsizetype(largo)));
    try {
        intercambio::ActualizarDatosFijos(bd, ruta, [](const intercambio::TablaFija&, const std::function<void()>& reemplazar) {
            try {
                reemplazar();
                return true;
            } catch (const ErrorBD&) {
                return false;
            }
        });
    } catch (const ErrorBD&) {
    }
    fuzz::exigir(bd.nivelTransaccion() == 0, "quedó una transacción abierta");
    for (const QVariantList& f : bd.filas(QStringLiteral("PRAGMA database_list")))
        fuzz::exigir(f.value(1).toString() != QLatin1String("transf"), "la transferencia quedó adjunta");
    QFile::remove(ruta);
    return 0;
}
