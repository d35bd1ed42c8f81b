// Actualizaciones de cada arranque y conversión de bases de versiones anteriores.
#include <QDir>
#include <QtTest>

#include "apoyo/entorno.h"
#include "core/actualizacion.h"
#include "core/configuracion.h"
#include "core/rowset.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rvx;

namespace {
// Checks the schema updates run on every start and the conversion of an older user base into the
// delivered one. Each slot builds its own prueba::Entorno and copies the delivered base into it.
// Helpers then drop or rebuild tables and indexes so the copy looks like an earlier version. After
// that the slot calls ActualizarEsquema or ConvertirBaseAnterior and inspects the schema, rows,
// warnings and files left behind. kAgente is the nCuit shared by the rows the helpers and slots
// insert, so later queries can find them; it is a double because those nCuit columns are DOUBLE.
const double kAgente = 20123456786.0;

// Lleva una base actual a la forma de una versión intermedia: postal y teléfono obligatorios,
// clave de percepciones de tres campos y sin tabla de últimos certificados.
void envejecer(BaseDatos& bd, bool claveDeclarada) {
    // The table is rebuilt from its own current definition with only the required flags changed.
    // Existing columns stay, but rows without cEstPostal or cTel are now rejected, which the slot
    // checks before updating.
    DefinicionTabla d = leerDefinicion(bd, QStringLiteral("8264Con"));
    for (auto& c : d.columnas)
        if (c.nombre == QLatin1String("cEstPostal") || c.nombre == QLatin1String("cTel")) c.requerida = true;
    rehacerTabla(bd, QStringLiteral("8264Con"), d);
    // Both branches leave a three-field key on 8264Percep: one declares it as a table constraint,
    // the other as a unique index named 8264Percep_PrimaryKey. The update must therefore recognise
    // either form.
    if (claveDeclarada) {
        bd.ejecutar(QStringLiteral("DROP TABLE [8264Percep]"));
        bd.ejecutar(QStringLiteral("CREATE TABLE [8264Percep] (nCuit DOUBLE, cTipoComp TEXT(1), cComp TEXT(12), nCodConcepto DOUBLE, "
                                   "nImpuesto DOUBLE, CONSTRAINT PrimaryKey PRIMARY KEY (nCuit, cTipoComp, cComp))"));
    } else {
        bd.ejecutar(QStringLiteral("DROP INDEX [8264Percep_PrimaryKey]"));
        bd.ejecutar(QStringLiteral("CREATE UNIQUE INDEX [8264Percep_PrimaryKey] ON [8264Percep] (nCuit, cTipoComp, cComp)"));
    }
    // One perception row under the old key, so the update has to carry its nImpuesto of 10 into
    // the rebuilt table.
    bd.ejecutar(QStringLiteral("INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto, nImpuesto) VALUES (?, '1', '000100000001', 1, 10)"),
                {kAgente});
    // Without ULTRET the update must build it from 8264ParAgen.nCorrela. The two agents inserted
    // next have correlatives 7 and 0, and only the one with 7 is expected to end up with a row.
    bd.ejecutar(QStringLiteral("DROP TABLE ULTRET"));
    bd.ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit, nCorrela) VALUES (?, 7), (27000000006, 0)"), {kAgente});
    // Retenciones sin fecha de pago y actividades sin clave.
    DefinicionTabla r = leerDefinicion(bd, QStringLiteral("8264Reten"));
    // removeIf drops FecPago from the definition, so the rebuilt 8264Reten lacks the column and
    // the row inserted afterwards has no value there.
    r.columnas.removeIf([](const auto& c) { return c.nombre == QLatin1String("FecPago"); });
    rehacerTabla(bd, QStringLiteral("8264Reten"), r);
    bd.ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, nImpuesto) VALUES (?, 1000001, 4)"), {kAgente});
    // With the index gone 8264Det has no key, so the update must recreate it on nCuit and
    // nCodRubro.
    bd.ejecutar(QStringLiteral("DROP INDEX [8264Det_PrimaryKey]"));
}

// Una tabla de actividades como la de una versión vieja: sin campos obligatorios ni clave.
void actividadesSinRestricciones(BaseDatos& bd) {
    // Recreated without NOT NULL columns or any index, so rows with null or repeated nCodRubro can
    // be inserted before an update or conversion.
    bd.ejecutar(QStringLiteral("DROP TABLE [8264Det]"));
    bd.ejecutar(QStringLiteral("CREATE TABLE [8264Det] (nCuit DOUBLE, nRubro DOUBLE, nCodRubro DOUBLE, nAlicuota DOUBLE, "
                               "nMontoImp DOUBLE, nImpuesto DOUBLE)"));
}

bool claveActividadesUnica(BaseDatos& bd) {
    for (const auto& f : bd.filas(QStringLiteral("PRAGMA index_list([8264Det])")))
        if (f[1].toString() == QLatin1String("8264Det_PrimaryKey")) return f[2].toInt() != 0;
    return false;
}
}  // namespace

// Each slot creates its own prueba::Entorno and works only on files copied into it.
class TstActualizacion : public QObject {
    Q_OBJECT

private slots:
    // Runs the intermediate-version case twice: once with the old 8264Percep key as a separate
    // unique index and once as a table constraint.
    void actualizaUnaBaseIntermedia_data() {
        QTest::addColumn<bool>("claveDeclarada");
        QTest::newRow("clave como índice") << false;
        QTest::newRow("clave declarada en la tabla") << true;
    }
    void actualizaUnaBaseIntermedia() {
        QFETCH(bool, claveDeclarada);
        prueba::Entorno e;
        // Only this copy of the delivered base is aged and updated.
        const QString archivo = e.copiarEntregada(e.ruta(QStringLiteral("d")));
        auto bd = prueba::Entorno::abrir(archivo);
        envejecer(*bd, claveDeclarada);
        // Before updating, the aged base has a three-field key and rejects a contact without
        // postal code or phone. The assertions after the update therefore prove that the update
        // changed both.
        QCOMPARE(bd->camposIndice(QStringLiteral("8264Percep"), QStringLiteral("PrimaryKey")).size(), 3);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cTipoCont) VALUES (1, 'D')")));

        QStringList avisos;
        // Every warning text is appended to avisos; an intermediate base must update without any.
        ActualizarEsquema(*bd, [&](const QString& t) { avisos << t; });
        QVERIFY(avisos.isEmpty());
        // Postal y teléfono pueden quedar vacíos, y las filas se conservaron.
        bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cTipoCont) VALUES (1, 'D')"));
        // The key gains nCodConcepto as a fourth field, and the old row keeps its nImpuesto of 10.
        QCOMPARE(bd->camposIndice(QStringLiteral("8264Percep"), QStringLiteral("PrimaryKey")),
                 (QStringList{"nCuit", "cTipoComp", "cComp", "nCodConcepto"}));
        QCOMPARE(bd->escalar(QStringLiteral("SELECT nImpuesto FROM [8264Percep]")).toDouble(), 10.0);
        // El mismo comprobante con otro concepto ahora entra; con el mismo concepto no.
        bd->ejecutar(QStringLiteral("INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto) VALUES (?, '1', '000100000001', 2)"), {kAgente});
        QVERIFY_THROWS_EXCEPTION(ErrorBD, bd->ejecutar(QStringLiteral(
            "INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto) VALUES (?, '1', '000100000001', 2)"), {kAgente}));
        // El correlativo del agente pasa a la sucursal 0; el agente sin correlativo no tiene fila.
        QCOMPARE(bd->filas(QStringLiteral("SELECT nCuit, nSucursal, nCorrela FROM UltRet")),
                 (QList<QVariantList>{{kAgente, 0LL, 7LL}}));
        // Las retenciones ganan la fecha de pago, vacía; las actividades, su clave única.
        QVERIFY(bd->camposTabla(QStringLiteral("8264Reten")).contains(QStringLiteral("FecPago")));
        // The kept row comes back with nImpuesto 4 as a double and a null FecPago, which
        // QVariant() stands for in the comparison.
        QCOMPARE(bd->filas(QStringLiteral("SELECT nImpuesto, FecPago FROM [8264Reten]")), (QList<QVariantList>{{4.0, QVariant()}}));
        // The recreated key covers nCuit and nCodRubro and, since no rows repeat, it is made
        // unique.
        QCOMPARE(bd->camposIndice(QStringLiteral("8264Det"), QStringLiteral("PrimaryKey")), (QStringList{"nCuit", "nCodRubro"}));
        QVERIFY(claveActividadesUnica(*bd));

        // Una segunda pasada no cambia nada.
        const auto antes = bd->filas(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        // A second run without a callback must leave every sqlite_master entry's type, name and
        // SQL unchanged, so no table or index is rebuilt or added again.
        ActualizarEsquema(*bd);
        QCOMPARE(bd->filas(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")), antes);
    }

    // Las actualizaciones trabajan sobre la conexión que reciben, sin abrir otra (cada apertura deriva
    // la clave): también andan sobre una base abierta en exclusiva.
    void usanLaConexionRecibida() {
        prueba::Entorno e;
        const QString archivo = e.copiarEntregada(e.ruta(QStringLiteral("d")));
        // The temporary returned by abrir lives only until the end of this statement, so the aging
        // happens on a connection that is gone before the file is reopened below.
        envejecer(*prueba::Entorno::abrir(archivo), false);
        // Opened directly through BaseDatos::abrir with the current key appended as a ;PWD=
        // suffix; the update must do all its work through this handle.
        auto bd = BaseDatos::abrir(archivo, true, QStringLiteral(";PWD=") + claveActual());
        ActualizarEsquema(*bd);
        bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cTipoCont) VALUES (1, 'D')"));
        // Four key fields show that the 8264Percep step ran on the received connection.
        QCOMPARE(bd->camposIndice(QStringLiteral("8264Percep"), QStringLiteral("PrimaryKey")).size(), 4);
    }

    // Stripping nCorrela from 8264ParAgen makes the step that builds ULTRET fail. The update must
    // report that failure as a single warning instead of throwing.
    void errorDeLaTerceraSoloSeAvisa() {
        prueba::Entorno e;
        auto bd = prueba::Entorno::abrir(e.copiarEntregada(e.ruta(QStringLiteral("d"))));
        bd->ejecutar(QStringLiteral("DROP TABLE ULTRET"));
        // The new definition comes from an immediately invoked lambda that reads 8264ParAgen and
        // removes nCorrela.
        rehacerTabla(*bd, QStringLiteral("8264ParAgen"), [&] {
            DefinicionTabla d = leerDefinicion(*bd, QStringLiteral("8264ParAgen"));
            d.columnas.removeIf([](const auto& c) { return c.nombre == QLatin1String("nCorrela"); });
            return d;
        }());
        QStringList avisos;
        ActualizarEsquema(*bd, [&](const QString& t) { avisos << t; });
        // Exactly one warning is expected, and it must name the missing column.
        QCOMPARE(avisos.size(), 1);
        QVERIFY(avisos[0].contains(QStringLiteral("nCorrela")));
        QVERIFY(!bd->existeTabla(QStringLiteral("ULTRET")));  // se intentará de nuevo en el próximo arranque
    }

    // Un archivo con actividades repetidas (mismo CUIT y código) se abre igual y conserva todas sus
    // filas; la clave se hace única en cuanto ya no hay repetidos.
    void actividadesRepetidasSeConservan() {
        prueba::Entorno e;
        auto bd = prueba::Entorno::abrir(e.copiarEntregada(e.ruta(QStringLiteral("d"))));
        actividadesSinRestricciones(*bd);
        // Rows 1 and 2 share nCuit and nCodRubro 11, so a unique key cannot be built yet; row 3
        // with code 12 is distinct.
        bd->ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro) VALUES (?, 1, 11), (?, 2, 11), (?, 3, 12)"),
                     {kAgente, kAgente, kAgente});
        ActualizarEsquema(*bd);
        // All three rows survive, and the key index on nCuit and nCodRubro is created but not
        // unique.
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Det]")).toInt(), 3);
        QCOMPARE(bd->camposIndice(QStringLiteral("8264Det"), QStringLiteral("PrimaryKey")), (QStringList{"nCuit", "nCodRubro"}));
        QVERIFY(!claveActividadesUnica(*bd));
        // Deleting nRubro 2 removes the repeat, so the next update makes the key unique. After
        // that, a new row with code 12 collides with row 3 and throws ErrorBD.
        bd->ejecutar(QStringLiteral("DELETE FROM [8264Det] WHERE nRubro = 2"));
        ActualizarEsquema(*bd);
        QVERIFY(claveActividadesUnica(*bd));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, bd->ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro) VALUES (?, 4, 12)"), {kAgente}));
    }

    // Un 3381 en una actualización pasa por alto ese paso: las que siguen se hacen y el arranque sigue.
    void campoQueNoExisteSaltaElPaso() {
        prueba::Entorno e;
        auto bd = prueba::Entorno::abrir(e.copiarEntregada(e.ruta(QStringLiteral("d"))));
        // 8264Percep is recreated without nCodConcepto, so the step that widens the key refers to
        // a missing column and is skipped.
        bd->ejecutar(QStringLiteral("DROP TABLE [8264Percep]"));
        bd->ejecutar(QStringLiteral("CREATE TABLE [8264Percep] (nCuit DOUBLE, cTipoComp TEXT(1), cComp TEXT(12), nImpuesto DOUBLE)"));
        bd->ejecutar(QStringLiteral("CREATE UNIQUE INDEX [8264Percep_PrimaryKey] ON [8264Percep] (nCuit, cTipoComp, cComp)"));
        // Dropping ULTRET gives a later step work to do; its recreation shows the update went on
        // past the skipped step.
        bd->ejecutar(QStringLiteral("DROP TABLE ULTRET"));
        QStringList avisos;
        ActualizarEsquema(*bd, [&](const QString& t) { avisos << t; });
        // No warning is raised and the key stays at three fields, while ULTRET exists again.
        QVERIFY(avisos.isEmpty());
        QCOMPARE(bd->camposIndice(QStringLiteral("8264Percep"), QStringLiteral("PrimaryKey")).size(), 3);
        QVERIFY(bd->existeTabla(QStringLiteral("ULTRET")));
    }

    // Covers an old base without UltRet, whose correlatives are derived from the retentions, and
    // one whose UltRet is copied as is.
    void convierteLaBaseDelUsuario_data() {
        QTest::addColumn<bool>("conUltRet");
        QTest::newRow("sin tabla UltRet: se deriva de las retenciones") << false;
        QTest::newRow("con UltRet: se copia sin recalcular") << true;
    }
    void convierteLaBaseDelUsuario() {
        QFETCH(bool, conUltRet);
        prueba::Entorno e;
        const QString app = e.carpetaApp();
        const QString entregada = e.copiarEntregada(app, QStringLiteral("RVX-Provi.mdb"));
        // The delivered catalogue gets street 99999 named AV. NUEVA. The converted agent uses that
        // code and is expected to show this name instead of its own NOMBRE VIEJO.
        prueba::Entorno::abrir(entregada)->ejecutar(QStringLiteral("INSERT OR REPLACE INTO [8264Call] VALUES (99999, 'AV. NUEVA')"));
        // RVX-VARNO.mdb plays the user's older base, placed in the same application folder as the
        // delivered RVX-Provi.mdb.
        const QString vieja = e.copiarEntregada(app, QStringLiteral("RVX-VARNO.mdb"));
        {
            auto bd = prueba::Entorno::abrir(vieja);
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, nCodCalle, cNomCalle) VALUES "
                                        "(?, 'AGENTE SA', 'D', 99999, 'NOMBRE VIEJO'), (?, 'PROVEEDOR', 'I', 0, 'S/N')"),
                        {kAgente, 30500000006.0});
            // Columns the delivered 8264Bol lacks; the row's nMesDec of 11 must still arrive after
            // conversion.
            bd->ejecutar(QStringLiteral("ALTER TABLE [8264Bol] ADD COLUMN nRecargo DOUBLE"));
            bd->ejecutar(QStringLiteral("ALTER TABLE [8264Bol] ADD COLUMN nGastoAdm DOUBLE"));
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Bol] (nCuit, nAnoDec, nMesDec, nRecargo) VALUES (?, 2026, 11, 5)"), {kAgente});
            // Three retentions summing 7 (1.5 + 2.5 + 3). The expected derived rows, branch 1 with
            // 9 and branch 2 with 3, match splitting the highest nRet of each million: 1000009
            // gives 1 and 9, and 2000003 gives 2 and 3.
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, nImpuesto) VALUES (?, 1000007, 1.5), (?, 1000009, 2.5), (?, 2000003, 3)"),
                         {kAgente, kAgente, kAgente});
            bd->ejecutar(QStringLiteral("DROP TABLE ULTRET"));
            if (conUltRet) {
                // A branch 1 correlative of 50 that must be copied rather than recomputed from the
                // retentions.
                bd->ejecutar(QStringLiteral("CREATE TABLE UltRet (nCuit DOUBLE, nSucursal BYTE, nCorrela LONG)"));
                bd->ejecutar(QStringLiteral("INSERT INTO UltRet VALUES (?, 1, 50)"), {kAgente});
            }
            bd->ejecutar(QStringLiteral("DROP TABLE ContSocio"));  // una versión vieja sin socios
            // The old base is left under the previous key; ConvertirBaseAnterior receives that key
            // alongside the current one.
            bd->cambiarClave(claveAnterior());
        }
        QStringList pasos;
        ConvertirBaseAnterior(app, claveActual(), claveAnterior(), [&](const QString& p) { pasos << p; });
        // The progress callback gets exactly these two texts, in this order.
        QCOMPARE(pasos, (QStringList{"Actualizando...", "Compactando..."}));
        // Afterwards the folder holds only the converted RVX-VARNO.mdb and the BD.OLD backup;
        // RVX-Provi.mdb is no longer there.
        QCOMPARE(QDir(app).entryList(QDir::Files, QDir::Name), (QStringList{"BD.OLD", "RVX-VARNO.mdb"}));

        auto nueva = prueba::Entorno::abrir(QDir(app).filePath(QStringLiteral("RVX-VARNO.mdb")));
        // The street name is taken from the delivered catalogue for code 99999, and both contacts
        // are kept.
        QCOMPARE(nueva->escalar(QStringLiteral("SELECT cNomCalle FROM [8264Con] WHERE cTipoCont = 'D'")).toString(), QStringLiteral("AV. NUEVA"));
        QCOMPARE(nueva->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), 2);
        QCOMPARE(nueva->filas(QStringLiteral("SELECT nCuit, nPeriRet FROM [8264ParAgen]")), (QList<QVariantList>{{kAgente, 0.0}}));
        QCOMPARE(nueva->escalar(QStringLiteral("SELECT nMesDec FROM [8264Bol]")).toInt(), 11);
        QCOMPARE(nueva->escalar(QStringLiteral("SELECT sum(nImpuesto) FROM [8264Reten]")).toDouble(), 7.0);
        // Integer columns come back as qlonglong, hence the 1LL literals. The ternary picks the
        // single copied row or the two derived ones.
        const QList<QVariantList> esperadas = conUltRet ? QList<QVariantList>{{kAgente, 1LL, 50LL}}
                                                        : QList<QVariantList>{{kAgente, 1LL, 9LL}, {kAgente, 2LL, 3LL}};
        QCOMPARE(nueva->filas(QStringLiteral("SELECT nCuit, nSucursal, nCorrela FROM UltRet ORDER BY nSucursal")), esperadas);
        // La anterior queda como respaldo, legible.
        QVERIFY(prueba::huella(QDir(app).filePath(QStringLiteral("BD.OLD"))).size() > 0);
    }

    // Una base vieja con nulos donde la versión actual pide un valor y actividades repetidas: la
    // conversión termina y no pierde filas.
    void convierteUnaBaseViejaConNulosYRepetidos() {
        prueba::Entorno e;
        const QString app = e.carpetaApp();
        e.copiarEntregada(app, QStringLiteral("RVX-Provi.mdb"));
        const QString vieja = e.copiarEntregada(app, QStringLiteral("RVX-VARNO.mdb"));
        {
            auto bd = prueba::Entorno::abrir(vieja);
            // 8264Con is rebuilt with only three columns and a NULL cTipoCont; the converted row
            // is expected to hold 'D'.
            bd->ejecutar(QStringLiteral("DROP TABLE [8264Con]"));
            bd->ejecutar(QStringLiteral("CREATE TABLE [8264Con] (nCuit DOUBLE, cRazSoc TEXT(30), cTipoCont TEXT(1))"));
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] VALUES (?, 'AGENTE SA', NULL)"), {kAgente});
            actividadesSinRestricciones(*bd);
            // nRubro 1 has a null nCodRubro that is expected to arrive as 0. Rows 2 and 3 repeat
            // code 11, so the key must stay non-unique.
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES "
                                        "(?, 1, NULL, 1), (?, 2, 11, 2), (?, 3, 11, 3)"),
                         {kAgente, kAgente, kAgente});
        }
        // No progress callback is passed here.
        ConvertirBaseAnterior(app, claveActual(), claveAnterior());
        QCOMPARE(QDir(app).entryList(QDir::Files, QDir::Name), (QStringList{"BD.OLD", "RVX-VARNO.mdb"}));
        auto nueva = prueba::Entorno::abrir(QDir(app).filePath(QStringLiteral("RVX-VARNO.mdb")));
        QCOMPARE(nueva->filas(QStringLiteral("SELECT nCuit, cRazSoc, cTipoCont FROM [8264Con]")),
                 (QList<QVariantList>{{kAgente, QStringLiteral("AGENTE SA"), QStringLiteral("D")}}));
        QCOMPARE(nueva->filas(QStringLiteral("SELECT nRubro, nCodRubro FROM [8264Det] ORDER BY nRubro")),
                 (QList<QVariantList>{{1.0, 0.0}, {2.0, 11.0}, {3.0, 11.0}}));
        QVERIFY(!claveActividadesUnica(*nueva));
    }

    // A conversion that fails on repeated partners must throw ErrorBD with ClaveDuplicada. Both
    // bases must stay byte for byte as they were, and the folder listing must match, including an
    // earlier BD.OLD.
    void conversionFallidaDejaAmbosArchivosComoEstaban() {
        prueba::Entorno e;
        const QString app = e.carpetaApp();
        const QString entregada = e.copiarEntregada(app, QStringLiteral("RVX-Provi.mdb"));
        const QString vieja = e.copiarEntregada(app, QStringLiteral("RVX-VARNO.mdb"));
        // The temporary QFile creates an empty BD.OLD and closes when destroyed; the failed
        // conversion must neither replace nor remove it.
        QFile(QDir(app).filePath(QStringLiteral("BD.OLD"))).open(QIODevice::WriteOnly);  // un respaldo anterior
        {
            auto bd = prueba::Entorno::abrir(vieja);
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'A', 'D')"), {kAgente});
            // Socios repetidos que la versión actual no admite: la conversión falla a mitad de camino.
            bd->ejecutar(QStringLiteral("DROP TABLE ContSocio"));
            // Without a key, this ContSocio can hold two rows with partner 1 for the same agent.
            bd->ejecutar(QStringLiteral("CREATE TABLE ContSocio (nCuit DOUBLE, nSocio DOUBLE, cAyNSoc TEXT)"));
            bd->ejecutar(QStringLiteral("INSERT INTO ContSocio VALUES (?, 1, 'X'), (?, 1, 'Y')"), {kAgente, kAgente});
            bd->cambiarClave(claveAnterior());
        }
        // Fingerprints are taken after the old base is closed and re-keyed, so only the conversion
        // could change them afterwards.
        const QByteArray huellaVieja = prueba::huella(vieja), huellaEntregada = prueba::huella(entregada);
        const QStringList archivos = QDir(app).entryList(QDir::Files, QDir::Name);
        try {
            ConvertirBaseAnterior(app, claveActual(), claveAnterior());
            // Reached only if the conversion returns normally.
            QFAIL("la conversión no falló");
        } catch (const ErrorBD& err) {
            QCOMPARE(err.numero(), errbd::ClaveDuplicada);
        }
        QCOMPARE(prueba::huella(vieja), huellaVieja);
        QCOMPARE(prueba::huella(entregada), huellaEntregada);
        QCOMPARE(QDir(app).entryList(QDir::Files, QDir::Name), archivos);
    }

    // La copia de trabajo de la base entregada, en una carpeta donde no se puede escribir, falla por
    // falta de permiso (3051), no por "disco lleno", y no deja nada en la carpeta.
    void copiaEnCarpetaDeSoloLecturaDiceSinPermiso() {
        prueba::Entorno e;
        const QString app = e.carpetaApp();
        const QString entregada = e.copiarEntregada(app, QStringLiteral("RVX-Provi.mdb"));
        const QString vieja = e.copiarEntregada(app, QStringLiteral("RVX-VARNO.mdb"));
        // Both files are given mode 0666 so the failure can only come from the folder's mode, not
        // from the files themselves.
        for (const QString& f : {entregada, vieja}) ::chmod(QFile::encodeName(f).constData(), 0666);
        const QStringList archivos = QDir(app).entryList(QDir::Files, QDir::Name);
        ::chmod(QFile::encodeName(e.raiz()).constData(), 0755);
        ::chmod(QFile::encodeName(app).constData(), 0555);
        const QString actual = claveActual(), anterior = claveAnterior();
        // The conversion runs in a forked child so that privileges dropped there do not affect
        // this process. The child sends its error number back through the pipe.
        int tubo[2];
        QCOMPARE(::pipe(tubo), 0);
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            // Quien corre las pruebas como administrador no siente los permisos: la conversión corre
            // entonces como "nobody".
            ::close(tubo[0]);
            // If dropping to group and user 65534 fails, the child exits with 99 without writing,
            // and the read below gets fewer bytes than an int.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
            // Stays 0 when the conversion throws nothing, which then fails the comparison with
            // SinPermiso.
            int numero = 0;
            try {
                ConvertirBaseAnterior(app, actual, anterior);
            } catch (const ErrorBD& err) {
                numero = err.numero();
            }
            // _exit leaves without running the exit handlers and static destructors inherited from
            // the parent.
            if (::write(tubo[1], &numero, sizeof numero) != sizeof numero) ::_exit(98);
            ::_exit(0);
        }
        ::close(tubo[1]);
        // Stays -1 if nothing arrives.
        int numero = -1;
        // The read blocks until the child writes or exits. Closing this process's write end first
        // is what lets the read see end of file when the child writes nothing.
        const ssize_t leidos = ::read(tubo[0], &numero, sizeof numero);
        ::close(tubo[0]);
        int estadoHijo = 0;
        ::waitpid(hijo, &estadoHijo, 0);
        ::chmod(QFile::encodeName(app).constData(), 0755);
        QCOMPARE(leidos, ssize_t(sizeof numero));
        QCOMPARE(numero, errbd::SinPermiso);
        // The unchanged listing shows the failed copy left no file behind.
        QCOMPARE(QDir(app).entryList(QDir::Files, QDir::Name), archivos);
    }
};

// QTEST_GUILESS_MAIN builds a main around a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstActualizacion)
#include "tst_actualizacion.moc"
