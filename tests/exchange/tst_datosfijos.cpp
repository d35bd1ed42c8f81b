// Datos fijos: la transferencia que escribe "exportar-datos-fijos" y la actualización que la lee, por
// la ventana Frmp120 y por la orden sin ventana; una tabla que falla queda como estaba.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/programa.h"
#include "common/ventanas/selectorcarpeta.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "exchange/datosfijos.h"
#include "exchange/ventanas/Frmp120.h"

using namespace rvx;
using namespace rvx::intercambio;

namespace {

// El contenido de una tabla, fila por fila, para comparar dos bases.
QList<QVariantList> contenido(BaseDatos& bd, const QString& tabla) {
    // Sorting by the first two columns makes the comparison independent of the order in which rows
    // were stored.
    return bd.filas(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(BaseDatos::nombre(tabla)));
}

}  // namespace

class TstDatosFijos : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> e_;
    // Folder holding kArchivoTransferencia, the file that ActualizarDatosFijos and Frmp120 read.
    QString transf_;  // carpeta de la transferencia

    // Una transferencia escrita a mano: solo las tablas dadas (nombre → sentencias).
    void transferenciaPropia(const QString& guion) {
        QDir().mkpath(transf_);
        // Creates a new transfer base containing only the tables in the script, so each test
        // controls exactly what can be copied.
        auto t = BaseDatos::crear(QDir(transf_).filePath(kArchivoTransferencia), QStringLiteral(";PWD="));
        t->ejecutarGuion(guion);
        // Closed so the update opens a file with no other connection holding it.
        t->cerrar();
    }

private slots:
    // Prepares the working base that bd() returns.
    void init() {
        e_ = std::make_unique<prueba::Entorno>();
        e_->baseDeTrabajo(QStringLiteral("datos"));
        transf_ = e_->ruta(QStringLiteral("transf"));
    }
    void cleanup() {
        // The in-process base is closed before the environment, and its folders, are dropped.
        cerrarBaseDatos();
        e_.reset();
    }

    // Solo el calendario en la transferencia: se reemplaza el calendario y nada más; la barra llega a 4.
    void soloElCalendario() {
        transferenciaPropia(QStringLiteral(
            "CREATE TABLE [8264CalFis] (ImpCod DOUBLE, CptoCod DOUBLE, CalPerFisc DOUBLE, CalUltDig DOUBLE, CalVtoPag TEXT);"
            "INSERT INTO [8264CalFis] VALUES (1, 3, 203001, 6, '2030-02-20'), (1, 3, 203002, 6, '2030-03-20');"));
        // Snapshot used to prove that a table absent from the transfer is left untouched.
        const auto localidades = contenido(bd(), QStringLiteral("8264Loca"));
        QList<int> pasos;
        // The runner calls f to copy each table and returns true to count it as done. The progress
        // callback is called only once, with 4; r has ten entries, and index 3 reports the two
        // calendar rows.
        const auto r = ActualizarDatosFijos(bd(), QDir(transf_).filePath(kArchivoTransferencia),
                                            [](const TablaFija&, const std::function<void()>& f) { f(); return true; },
                                            [&](int p) { pasos << p; });
        QCOMPARE(pasos, QList<int>{4});
        QCOMPARE(r.size(), 10);
        QCOMPARE(r[3].filas, 2);
        QCOMPARE(contenido(bd(), QStringLiteral("8264CalFis")).size(), 2);
        QCOMPARE(contenido(bd(), QStringLiteral("8264Loca")), localidades);
    }

    // Una tabla de otra forma falla sola y queda como estaba; las demás se reemplazan.
    void tablaDeOtraFormaQuedaComoEstaba() {
        transferenciaPropia(QStringLiteral(
            "CREATE TABLE [8264Call] (nCodCalle DOUBLE, cNomCalle TEXT, extra1 TEXT, extra2 TEXT);"
            "INSERT INTO [8264Call] VALUES (1, 'Nueva', 'x', 'y');"
            "CREATE TABLE Impuestos (nImpuesto DOUBLE, cDescImpu TEXT);"
            "INSERT INTO Impuestos VALUES (1, 'Ingresos Brutos'), (2, 'Sellos');"));
        const auto calles = contenido(bd(), QStringLiteral("8264Call"));
        QStringList fallidas;
        // A runner that catches ErrorBD, records the failed working table and returns false, so
        // the remaining tables are still processed.
        const auto r = ActualizarDatosFijos(bd(), QDir(transf_).filePath(kArchivoTransferencia),
                                            [&](const TablaFija& t, const std::function<void()>& f) {
                                                try {
                                                    f();
                                                    return true;
                                                } catch (const ErrorBD&) {
                                                    fallidas << t.trabajo;
                                                    return false;
                                                }
                                            });
        QCOMPARE(fallidas, QStringList{QStringLiteral("8264Call")});
        // The failed table keeps its earlier rows rather than ending up empty.
        QCOMPARE(contenido(bd(), QStringLiteral("8264Call")), calles);
        QCOMPARE(contenido(bd(), QStringLiteral("Impuesto")).size(), 2);
    }

    // Un archivo cifrado (u otra cosa que no es una transferencia) no cambia nada.
    void transferenciaIlegible() {
        QDir().mkpath(transf_);
        // The delivered base is password-protected, so it cannot be opened as a transfer.
        e_->copiarEntregada(transf_, kArchivoTransferencia);  // con clave
        const auto antes = contenido(bd(), QStringLiteral("8264Rub"));
        try {
            ActualizarDatosFijos(bd(), QDir(transf_).filePath(kArchivoTransferencia),
                                 [](const TablaFija&, const std::function<void()>& f) { f(); return true; });
            QFAIL("se leyó una base cifrada como transferencia");
        } catch (const ErrorBD& e) {
            // Opening it must fail with BaseDanada before any table is touched.
            QCOMPARE(e.numero(), errbd::BaseDanada);
        }
        // 8264Rub is the same as before.
        QCOMPARE(contenido(bd(), QStringLiteral("8264Rub")), antes);
    }

    // La ventana: sin archivo avisa; con él reemplaza y dice que terminó.
    void ventana() {
        GrabadorMensajes mensajes;
        Frmp120 f;
        f.show();
        QDir().mkpath(transf_);
        // The folder exists but is empty, so Leer first reports the file as missing.
        f.selector()->setCarpeta(transf_);
        QVERIFY(!f.Leer());
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("El archivo %1 no fue encontrado.")
                                                    .arg(QDir::toNativeSeparators(QDir(transf_).filePath(kArchivoTransferencia)))});
        transferenciaPropia(QStringLiteral("CREATE TABLE Producto (nCodProd DOUBLE, cDesProd TEXT, nImpUnit DOUBLE);"
                                           "INSERT INTO Producto VALUES (9, 'Trigo', 150);"));
        // With the file present, Leer replaces Producto, shows the completion message and hides
        // the progress bar again.
        QVERIFY(f.Leer());
        QCOMPARE(mensajes.textos().last(), QStringLiteral("Proceso de IMPORTACION terminado."));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT COUNT(*) FROM PRODUCTO")).toInt(), 1);
        QVERIFY(f.findChild<QProgressBar*>(QStringLiteral("Progreso"))->isHidden());
    }

    // De afuera: una base con datos fijos cambiados exporta su transferencia y otra base la toma entera.
    void idaYVueltaPorLasOrdenes() {
        // Closes the in-process base so the external commands can open the folders freely.
        cerrarBaseDatos();
        const QString origen = e_->ruta(QStringLiteral("origen"));
        e_->copiarEntregada(origen);
        {
            auto bd = prueba::Entorno::abrir(QDir(origen).filePath(QStringLiteral("RVX-VARNO.mdb")));
            // Edits three fixed tables so the round trip carries detectable changes.
            bd->ejecutar(QStringLiteral("UPDATE [8264Rub] SET nAlicuota = nAlicuota + 0.25"));
            bd->ejecutar(QStringLiteral("DELETE FROM [8264Loca] WHERE nCodLoc > 5010"));
            bd->ejecutar(QStringLiteral("UPDATE Impuesto SET cDescImpu = 'Ingresos Brutos (nuevo)' WHERE nImpuesto = 1"));
        }
        QDir().mkpath(transf_);
        const QStringList exportar{QStringLiteral("exportar-datos-fijos"), QStringLiteral("--carpeta"), origen, QStringLiteral("--destino"), transf_};
        prueba::Corrida c = prueba::correrPrograma(*e_, exportar);
        QCOMPARE(c.codigo, 0);
        QCOMPARE(c.salida, QStringLiteral("Transferencia: %1\n").arg(QDir::toNativeSeparators(QDir(transf_).filePath(kArchivoTransferencia))));
        // A second export without --reemplazar exits with 1 because the file already exists.
        c = prueba::correrPrograma(*e_, exportar);  // ya existe: no se toca sin --reemplazar
        QCOMPARE(c.codigo, 1);
        QCOMPARE(prueba::correrPrograma(*e_, exportar + QStringList{QStringLiteral("--reemplazar")}).codigo, 0);
        // After the replacement, only the transfer file remains in the folder.
        QCOMPARE(QDir(transf_).entryList(QDir::Files), QStringList{kArchivoTransferencia});  // sin temporales

        const QString destino = e_->ruta(QStringLiteral("datos"));
        // The folder given with --carpeta receives the data; the transfer folder is passed as a
        // positional argument.
        c = prueba::correrPrograma(*e_, {QStringLiteral("datos-fijos"), QStringLiteral("--carpeta"), destino, transf_});
        QCOMPARE(c.error, QString());
        QCOMPARE(c.codigo, 0);
        // Impuesto reports 8 copied rows.
        QVERIFY(c.salida.contains(QStringLiteral("Impuesto: 8\n")));
        auto a = prueba::Entorno::abrir(QDir(origen).filePath(QStringLiteral("RVX-VARNO.mdb")));
        auto b = prueba::Entorno::abrir(QDir(destino).filePath(QStringLiteral("RVX-VARNO.mdb")));
        // Every fixed table in the destination must match the modified origin exactly.
        for (const TablaFija& t : TablasFijas()) QCOMPARE(contenido(*b, t.trabajo), contenido(*a, t.trabajo));
    }
};

QTEST_MAIN(TstDatosFijos)
#include "tst_datosfijos.moc"
