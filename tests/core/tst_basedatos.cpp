// Capa de base de datos sobre archivos cifrados reales.
#include <QFile>
#include <QtTest>
#include <cerrno>

#include <sqlite3.h>

#include "apoyo/entorno.h"
#include "core/basedatos.h"
#include "core/configuracion.h"
#include "common/modelorowset.h"
#include "core/rowset.h"

using namespace rvx;

namespace {
// Connection-string prefix; each open appends either the current password or a different one, so a
// right-key open and a wrong-key open differ only in that suffix.
const QString kCon = QStringLiteral(";PWD=");

// Runs f and returns the number of the ErrorBD it throws, or 0 if f returns normally; other
// exception types are not caught. A test that expects a number therefore fails with 0 when the
// operation unexpectedly succeeds.
int numeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorBD& e) {
        return e.numero();
    }
    return 0;
}

// Inserts with bound parameters, type "D" by default. clavesDelEsquema shows (nCuit, cTipoCont) is
// the primary key of 8264Con, so the same CUIT twice with the same type fails as ClaveDuplicada,
// while a different type is accepted.
void agregarContribuyente(BaseDatos& bd, double cuit, const QString& nombre, const QString& tipo = QStringLiteral("D")) {
    bd.ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, ?, ?)"), {cuit, nombre, tipo});
}
}  // namespace

// Each test works on its own copy of the delivered database: init copies and opens it, and the
// slots below close, reopen, rekey or corrupt that copy through archivo and bd.
class TstBaseDatos : public QObject {
    Q_OBJECT
    std::unique_ptr<prueba::Entorno> entorno;
    // Path of this test's copy, kept so a test can close the connection and then rekey, corrupt or
    // reopen the same file.
    QString archivo;
    // Shared so a test can drop it and assign a fresh connection, as paginaDanadaAlLeerEs3049 does
    // after corrupting the file.
    std::shared_ptr<BaseDatos> bd;

private slots:
    // Runs before every test function and before every data row, so each row starts from an
    // untouched copy.
    void init() {
        entorno = std::make_unique<prueba::Entorno>();
        archivo = entorno->copiarEntregada(entorno->ruta(QStringLiteral("datos")));
        bd = prueba::Entorno::abrir(archivo);
    }
    // The connection is released before the environment that provided its file.
    void cleanup() {
        bd.reset();
        entorno.reset();
    }

    // Rekeying to claveAnterior makes the current key fail with BaseDanada, the same number a
    // damaged file gives. Rekeying back succeeds, and a second attempt with the old key, now
    // wrong, returns false.
    void claveSeCambiaYLaAnteriorYaNoAbre() {
        agregarContribuyente(*bd, 20123456786.0, QStringLiteral("A"));
        // Closed before the rekey so this test holds no open connection on the file while
        // cambiarClaveBase works on it by path.
        bd->cerrar();
        QVERIFY(BaseDatos::cambiarClaveBase(archivo, claveActual(), claveAnterior()));
        QCOMPARE(numeroDeError([&] { BaseDatos::abrir(archivo, false, kCon + claveActual()); }), errbd::BaseDanada);
        // Migración de una base con la clave anterior; repetirla falla sin tocar el archivo.
        QVERIFY(BaseDatos::cambiarClaveBase(archivo, claveAnterior(), claveActual()));
        // A fingerprint taken before the failed rekey; the equal fingerprint afterwards shows the
        // failing call left the file's bytes untouched.
        const QByteArray antes = prueba::huella(archivo);
        QVERIFY(!BaseDatos::cambiarClaveBase(archivo, claveAnterior(), claveActual()));
        QCOMPARE(prueba::huella(archivo), antes);
        // Reading back "A" shows the row inserted before both rekeys survived the round trip.
        auto abierta = BaseDatos::abrir(archivo, false, kCon + claveActual());
        QCOMPARE(abierta->escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con]")).toString(), QStringLiteral("A"));
    }

    // Each row pairs a case name, dispatched by the if-chain in the test, with the expected
    // number. A wrong key and a non-database file both give BaseDanada; a missing file and a
    // zero-length file both give ArchivoNoEncontrado.
    void erroresDelMotorConSuNumero_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("numero");
        QTest::newRow("clave duplicada") << "duplicada" << errbd::ClaveDuplicada;
        QTest::newRow("tabla inexistente") << "sinTabla" << errbd::TablaNoEncontrada;
        QTest::newRow("tabla existente") << "tablaExiste" << errbd::TablaExiste;
        QTest::newRow("campo existente") << "campoExiste" << errbd::CampoExiste;
        QTest::newRow("campo inexistente") << "sinCampo" << errbd::CampoNoExiste;
        QTest::newRow("sintaxis") << "sintaxis" << errbd::ErrorSintaxis;
        QTest::newRow("consulta guardada inexistente") << "sinConsulta" << errbd::ElementoNoEncontrado;
        QTest::newRow("clave equivocada") << "claveMala" << errbd::BaseDanada;
        QTest::newRow("archivo que no es base") << "noEsBase" << errbd::BaseDanada;
        QTest::newRow("archivo inexistente") << "sinArchivo" << errbd::ArchivoNoEncontrado;
        QTest::newRow("archivo vacío") << "vacio" << errbd::ArchivoNoEncontrado;
        QTest::newRow("carpeta inexistente") << "sinCarpeta" << errbd::RutaNoValida;
        QTest::newRow("archivo abierto en exclusiva") << "enUso" << errbd::ArchivoEnUso;
        QTest::newRow("tabla bloqueada al escribir") << "bloqueada" << errbd::TablaBloqueada;
        QTest::newRow("dos sentencias en una") << "dosSentencias" << errbd::ErrorSintaxis;
    }
    void erroresDelMotorConSuNumero() {
        QFETCH(QString, caso);
        QFETCH(int, numero);
        // A path inside the environment that does not exist until a case creates it.
        const QString otro = entorno->ruta(QStringLiteral("otro.mdb"));
        // Declared outside the lambda so a second connection, with its exclusive open or its
        // pending transaction, stays alive while the failing call runs.
        std::shared_ptr<BaseDatos> segunda;
        // A case name that matches no branch, or a case that does not throw, yields 0 and fails
        // the comparison.
        const int obtenido = numeroDeError([&] {
            if (caso == QLatin1String("duplicada")) {
                agregarContribuyente(*bd, 20123456786.0, QStringLiteral("A"));
                agregarContribuyente(*bd, 20123456786.0, QStringLiteral("B"));
            } else if (caso == QLatin1String("sinTabla")) {
                bd->escalar(QStringLiteral("SELECT * FROM [8264NoHay]"));
            } else if (caso == QLatin1String("tablaExiste")) {
                // 8264Con already exists in the delivered schema.
                bd->ejecutar(QStringLiteral("CREATE TABLE [8264Con] (x DOUBLE)"));
            } else if (caso == QLatin1String("campoExiste")) {
                // cTel already exists; rowSetEditaAgregaBorraYBuscaPorClave updates that column.
                bd->ejecutar(QStringLiteral("ALTER TABLE [8264Con] ADD COLUMN cTel TEXT"));
            } else if (caso == QLatin1String("sinCampo")) {
                bd->escalar(QStringLiteral("SELECT nNoExiste FROM [8264Con]"));
            } else if (caso == QLatin1String("sintaxis")) {
                bd->escalar(QStringLiteral("SELECT FROM WHERE"));
            } else if (caso == QLatin1String("sinConsulta")) {
                // Deleting a saved query that is not there is reported, not ignored.
                bd->borrarConsulta(QStringLiteral("QNoHay"));
            } else if (caso == QLatin1String("claveMala")) {
                BaseDatos::abrir(archivo, false, kCon + QStringLiteral("OTRA"));
            } else if (caso == QLatin1String("noEsBase")) {
                // 8192 bytes that are not a database; the open must report damage, not a missing
                // file.
                QFile f(otro);
                f.open(QIODevice::WriteOnly);
                f.write(QByteArray(8192, 'x'));
                f.close();
                BaseDatos::abrir(otro, false, kCon + claveActual());
            } else if (caso == QLatin1String("sinArchivo")) {
                BaseDatos::abrir(otro, false, kCon + claveActual());
            } else if (caso == QLatin1String("vacio")) {
                // A zero-length file counts as not found rather than damaged.
                QFile f(otro);
                f.open(QIODevice::WriteOnly);
                f.close();
                BaseDatos::abrir(otro, false, kCon + claveActual());
            } else if (caso == QLatin1String("sinCarpeta")) {
                BaseDatos::abrir(entorno->ruta(QStringLiteral("no/hay/RVX-VARNO.mdb")), false, kCon + claveActual());
            } else if (caso == QLatin1String("enUso")) {
                // This test's own connection is closed so that only the second one holds the file.
                bd->cerrar();
                // Opened with the second argument true; a later plain open of the same file then
                // fails as in use.
                segunda = BaseDatos::abrir(archivo, true, kCon + claveActual());
                BaseDatos::abrir(archivo, false, kCon + claveActual());
            } else if (caso == QLatin1String("bloqueada")) {
                // The second connection starts a transaction and writes, so the insert through bd
                // meets its lock and fails as TablaBloqueada.
                segunda = prueba::Entorno::abrir(archivo);
                segunda->comenzar();
                agregarContribuyente(*segunda, 20123456786.0, QStringLiteral("A"));
                agregarContribuyente(*bd, 27000000006.0, QStringLiteral("B"));
            } else if (caso == QLatin1String("dosSentencias")) {
                agregarContribuyente(*bd, 20123456786.0, QStringLiteral("A"));
                // Two statements in one string are refused as a syntax error.
                bd->ejecutar(QStringLiteral("DELETE FROM [8264Con]; DELETE FROM [8264Det]"));
            }
        });
        QCOMPARE(obtenido, numero);
        // The count still being 1 shows that the first DELETE did not run before the error was
        // raised.
        if (caso == QLatin1String("dosSentencias"))
            QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), 1);
        // Nunca se crea un archivo al intentar abrir uno que no está.
        if (caso == QLatin1String("sinArchivo")) QVERIFY(!QFile::exists(otro));
    }

    // Cada resultado del motor sale con el número y el texto del programa, aunque llegue con el código
    // genérico y el texto de otro (lo que devuelven las funciones SQL), y una causa nunca pasa por otra.
    void resultadosDelMotorConNumeroPropio_data() {
        // The code alone does not decide the number. With SQLITE_ERROR the message text decides.
        // With IOERR codes, errno tells a full disk (ENOSPC, EDQUOT, EFBIG) from a failing disk
        // (EIO).
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("errnoSistema");
        QTest::addColumn<int>("numero");
        QTest::newRow("dañada") << SQLITE_CORRUPT << "database disk image is malformed" << 0 << errbd::BaseDanada;
        QTest::newRow("dañada dicha por una función") << SQLITE_ERROR << "database disk image is malformed" << 0 << errbd::BaseDanada;
        QTest::newRow("no es una base") << SQLITE_NOTADB << "file is encrypted or is not a database" << 0 << errbd::BaseDanada;
        QTest::newRow("lleno") << SQLITE_FULL << "database or disk is full" << 0 << errbd::DiscoLleno;
        QTest::newRow("lleno dicho por una función") << SQLITE_ERROR << "database or disk is full" << 0 << errbd::DiscoLleno;
        QTest::newRow("escritura sin lugar") << SQLITE_IOERR_WRITE << "disk I/O error" << ENOSPC << errbd::DiscoLleno;
        QTest::newRow("escritura sobre la cuota") << SQLITE_IOERR_WRITE << "disk I/O error" << EDQUOT << errbd::DiscoLleno;
        QTest::newRow("escritura más allá del límite") << SQLITE_IOERR_FSYNC << "disk I/O error" << EFBIG << errbd::DiscoLleno;
        QTest::newRow("disco que falla") << SQLITE_IOERR_WRITE << "disk I/O error" << EIO << errbd::ErrorDisco;
        QTest::newRow("lectura que falla") << SQLITE_IOERR_READ << "disk I/O error" << EIO << errbd::ErrorDisco;
        QTest::newRow("solo lectura") << SQLITE_READONLY << "attempt to write a readonly database" << 0 << errbd::SinPermiso;
        QTest::newRow("archivo movido") << SQLITE_READONLY_DBMOVED << "attempt to write a readonly database" << 0 << errbd::SinPermiso;
        QTest::newRow("no se puede abrir") << SQLITE_CANTOPEN << "unable to open database file" << EACCES << errbd::SinPermiso;
        QTest::newRow("sin permiso") << SQLITE_PERM << "access permission denied" << 0 << errbd::SinPermiso;
        QTest::newRow("bloqueada") << SQLITE_BUSY << "database is locked" << 0 << errbd::TablaBloqueada;
        QTest::newRow("sin memoria") << SQLITE_NOMEM << "out of memory" << 0 << errbd::RecursosAgotados;
        QTest::newRow("interrumpida") << SQLITE_INTERRUPT << "interrupted" << 0 << errbd::OperacionCancelada;
        QTest::newRow("dato muy grande") << SQLITE_TOOBIG << "string or blob too big" << 0 << errbd::DatoDemasiadoGrande;
        QTest::newRow("tipos") << SQLITE_MISMATCH << "datatype mismatch" << 0 << errbd::TiposNoCoinciden;
    }
    void resultadosDelMotorConNumeroPropio() {
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        QFETCH(int, errnoSistema);
        QFETCH(int, numero);
        // The translator is called directly with each code, message and errno, so no real disk
        // failure is needed to reach these paths.
        const ErrorBD e = traducirErrorMotor(codigo, mensaje, true, QStringLiteral("RVX-VARNO.mdb"), errnoSistema);
        QCOMPARE(e.numero(), numero);
        // The description must be the program's own text for that number and file name, and must
        // not contain the engine's message.
        QCOMPARE(e.descripcion(), textoErrorBD(numero, QStringLiteral("RVX-VARNO.mdb")));
        QVERIFY(!e.descripcion().contains(mensaje));
    }

    // Una página dañada en medio de una tabla, leída de verdad: 3049.
    void paginaDanadaAlLeerEs3049() {
        // 500 rows with 80-character names make the table span many pages, so a page near the end
        // holds table data.
        Transaccion t(*bd);
        for (int i = 0; i < 500; ++i) agregarContribuyente(*bd, 20000000000.0 + i, QString(80, QLatin1Char('n')));
        t.confirmar();
        bd->cerrar();
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // 10 KiB before the end: for a 409600-byte file the write covers bytes 399360 to 400383,
        // inside the table rather than the schema.
        f.seek(f.size() - 10 * 1024);
        f.write(QByteArray(1024, char(0x5a)));
        f.close();
        // Reopening succeeds; only the full scan that reads the damaged page fails, with
        // BaseDanada.
        bd = prueba::Entorno::abrir(archivo);
        QCOMPARE(numeroDeError([&] { bd->filas(QStringLiteral("SELECT * FROM [8264Con]")); }), errbd::BaseDanada);
    }

    // A wrong key gives the same number as a damaged file, so the text must name both causes.
    void textoDeErrorDiceAmbasPosibilidades() {
        try {
            BaseDatos::abrir(archivo, false, kCon + QStringLiteral("OTRA"));
            QFAIL("abrió con otra clave");
        } catch (const ErrorBD& e) {
            QVERIFY(e.descripcion().contains(QStringLiteral("dañado")));
            QVERIFY(e.descripcion().contains(QStringLiteral("contraseña")));
        }
    }

    // A Transaccion that leaves scope without confirmar undoes its work, including a nested one
    // that did confirm. The count returns to antes and the level to 0.
    void transaccionDeshechaNoDejaNada() {
        const int antes = bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt();
        {
            Transaccion t(*bd);
            agregarContribuyente(*bd, 20123456786.0, QStringLiteral("A"));
            {
                Transaccion anidada(*bd);
                agregarContribuyente(*bd, 27000000006.0, QStringLiteral("B"));
                anidada.confirmar();
            }
            QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), antes + 2);
        }  // sin confirmar
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), antes);
        QCOMPARE(bd->nivelTransaccion(), 0);
        // Una anidada deshecha no arrastra a la de afuera.
        bd->comenzar();
        agregarContribuyente(*bd, 20123456786.0, QStringLiteral("A"));
        bd->comenzar();
        agregarContribuyente(*bd, 27000000006.0, QStringLiteral("B"));
        bd->deshacer();
        bd->confirmar();
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), antes + 1);
    }

    // enTransaccion: cada paso bajo el corredor con su etiqueta; una operación dejada en cualquier paso no
    // deja nada, y un paso repetido (Reintentar) sigue dentro de la misma transacción.
    void operacionEnteraONada_data() {
        // Row columns: the step that throws (-1 for none), whether the runner retries it, and
        // whether the whole operation is expected to commit.
        QTest::addColumn<int>("fallaEnPaso");   // -1: ninguno
        QTest::addColumn<bool>("reintentar");
        QTest::addColumn<bool>("confirmada");
        QTest::newRow("todo bien") << -1 << false << true;
        QTest::newRow("falla el segundo y se deja") << 1 << false << false;
        QTest::newRow("falla el último y se deja") << 2 << false << false;
        QTest::newRow("falla el segundo y se reintenta") << 1 << true << true;
    }
    void operacionEnteraONada() {
        QFETCH(int, fallaEnPaso);
        QFETCH(bool, reintentar);
        QFETCH(bool, confirmada);
        const int antes = bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt();
        // Makes the chosen step throw only on its first attempt, so a retry succeeds.
        bool yaFallo = false;
        std::vector<PasoTransaccion> pasos;
        for (int i = 0; i < 3; ++i)
            pasos.push_back({QStringLiteral("Paso%1").arg(i), [&, i] {
                                 if (i == fallaEnPaso && !yaFallo) {
                                     yaFallo = true;
                                     throw ErrorBD(errbd::TablaBloqueada, QStringLiteral("bloqueada"));
                                 }
                                 agregarContribuyente(*bd, 20000000000.0 + i, QStringLiteral("P%1").arg(i));
                             }});
        QStringList etiquetas;
        // The runner records each label it is handed and runs the action. On ErrorBD it either
        // returns false, abandoning the operation, or records the label again and repeats the
        // action.
        const bool r = enTransaccion(*bd, QStringLiteral("Operacion"), pasos, [&](const QString& etiqueta, const std::function<void()>& accion) {
            etiquetas << etiqueta;
            for (;;) {
                try {
                    accion();
                    return true;
                } catch (const ErrorBD&) {
                    if (!reintentar) return false;
                    etiquetas << etiqueta;
                }
            }
        });
        // Whatever the outcome, no transaction is left open and either all three rows exist or
        // none do.
        QCOMPARE(r, confirmada);
        QCOMPARE(bd->nivelTransaccion(), 0);
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), antes + (confirmada ? 3 : 0));
        QStringList esperadas{QStringLiteral("Operacion")};
        // Expected labels, traced. No failure: Operacion, Paso0, Paso1, Paso2, Operacion. Failure
        // at 1, abandoned: Operacion, Paso0, Paso1. Failure at 1, retried: Operacion, Paso0,
        // Paso1, Paso1, Paso2, Operacion.
        for (int i = 0; i < 3 && (fallaEnPaso < 0 || reintentar || i <= fallaEnPaso); ++i) {
            esperadas << QStringLiteral("Paso%1").arg(i);
            if (i == fallaEnPaso && reintentar) esperadas << QStringLiteral("Paso%1").arg(i);
        }
        if (confirmada) esperadas << QStringLiteral("Operacion");
        QCOMPARE(etiquetas, esperadas);
    }

    void busquedaConComillasEnElValor() {
        // Quotes, a semicolon and a comment marker; finding the row with a bound parameter shows
        // the value is matched as data.
        const QString raro = QStringLiteral("O'HIGGINS \"EL\" ; DROP TABLE x --");
        agregarContribuyente(*bd, 20123456786.0, QStringLiteral("ALFA"));
        agregarContribuyente(*bd, 27000000006.0, raro);
        agregarContribuyente(*bd, 30500000006.0, QStringLiteral("OMEGA"));
        // 8264Con starts empty (see the next test), so ordered by nCuit the rows are ALFA, raro,
        // OMEGA.
        auto rs = bd->abrirRowSet(QStringLiteral("SELECT * FROM [8264Con] ORDER BY nCuit"), TipoRowSet::Snapshot);
        QVERIFY(rs->buscarPrimero(QStringLiteral("cRazSoc = ?"), {raro}));
        QCOMPARE(rs->campo(QStringLiteral("nCuit")).toDouble(), 27000000006.0);
        // raro appears only once, so searching forward from it fails; the cursor stays put and
        // sinCoincidencia is set.
        QVERIFY(!rs->buscarSiguiente(QStringLiteral("cRazSoc = ?"), {raro}));
        QVERIFY(rs->sinCoincidencia());
        QCOMPARE(rs->campo(QStringLiteral("cRazSoc")).toString(), raro);  // sin coincidencia no se mueve
        // Searches backwards from the current row (raro) and lands on ALFA.
        QVERIFY(rs->buscarAnterior(QStringLiteral("cRazSoc LIKE ?"), {QStringLiteral("AL%")}));
        QCOMPARE(rs->campo(QStringLiteral("cRazSoc")).toString(), QStringLiteral("ALFA"));
        QVERIFY(rs->buscarUltimo(QStringLiteral("nCuit > ?"), {1.0}));
        QCOMPARE(rs->campo(QStringLiteral("cRazSoc")).toString(), QStringLiteral("OMEGA"));
        // The lowercase name finds 8264Con, so table lookup ignores case.
        QVERIFY(bd->existeTabla(QStringLiteral("8264con")));
    }

    void rowSetEditaAgregaBorraYBuscaPorClave() {
        // A Tabla rowset on an empty table is at both eof and bof.
        auto rs = bd->abrirRowSet(QStringLiteral("8264Con"), TipoRowSet::Tabla);
        QVERIFY(rs->eof() && rs->bof());
        rs->agregar();
        rs->setCampo(QStringLiteral("nCuit"), 20123456786.0);
        rs->setCampo(QStringLiteral("cRazSoc"), QStringLiteral("PÉREZ Y CÍA"));
        rs->actualizar();
        // Same CUIT with type "I": a different key from the first row's "D", and no cRazSoc, so
        // that field stays null.
        rs->agregar();
        rs->setCampo(QStringLiteral("nCuit"), 20123456786.0);
        rs->setCampo(QStringLiteral("cTipoCont"), QStringLiteral("I"));
        rs->actualizar();
        QCOMPARE(rs->cantidad(), 2);
        // Key values are given in key order, nCuit then cTipoCont.
        QVERIFY(rs->buscarClave({20123456786.0, QStringLiteral("I")}));
        QVERIFY(rs->campo(QStringLiteral("cRazSoc")).isNull());
        QCOMPARE(rs->campo(QStringLiteral("nCodLoc")).toInt(), 0);  // valor por omisión del esquema
        rs->editar();
        rs->setCampo(QStringLiteral("cRazSoc"), QStringLiteral("CLIENTE"));
        // cancelar drops the pending edit, so the field is still null.
        rs->cancelar();
        QVERIFY(rs->campo(QStringLiteral("cRazSoc")).isNull());
        rs->editar();
        rs->setCampo(QStringLiteral("cRazSoc"), QStringLiteral("CLIENTE"));
        rs->actualizar();
        QCOMPARE(bd->escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE cTipoCont = 'I'")).toString(), QStringLiteral("CLIENTE"));
        QVERIFY(!rs->buscarClave({20123456786.0, QStringLiteral("X")}));
        QVERIFY(rs->sinCoincidencia());

        // Otro cambia o borra la fila después de leerla.
        QVERIFY(rs->buscarClave({20123456786.0, QStringLiteral("D")}));
        // The row is changed through bd after the rowset read it, so the rowset's update is
        // refused as CambiadoPorOtro.
        bd->ejecutar(QStringLiteral("UPDATE [8264Con] SET cTel = '123' WHERE cTipoCont = 'D'"));
        rs->editar();
        rs->setCampo(QStringLiteral("cRazSoc"), QStringLiteral("X"));
        QCOMPARE(numeroDeError([&] { rs->actualizar(); }), errbd::CambiadoPorOtro);
        rs->cancelar();
        // Once the row is deleted underneath, updating it reports RegistroEliminado.
        bd->ejecutar(QStringLiteral("DELETE FROM [8264Con] WHERE cTipoCont = 'D'"));
        rs->editar();
        QCOMPARE(numeroDeError([&] { rs->actualizar(); }), errbd::RegistroEliminado);
        rs->cancelar();
        // Refreshing leaves only the "I" row.
        rs->reconsultar();
        QCOMPARE(rs->cantidad(), 1);
        // After borrar the cursor sits on a deleted row: reading a field throws until siguiente
        // moves on, here to eof.
        rs->borrar();
        QCOMPARE(numeroDeError([&] { rs->campo(QStringLiteral("nCuit")); }), errbd::RegistroEliminado);
        rs->siguiente();
        QVERIFY(rs->eof());
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), 0);
    }

    // Si se edita lo decide quien abre, nombrando la tabla y su clave; un texto SELECT nunca se edita,
    // aunque sea de una sola tabla.
    void soloSeEditaLaTablaNombradaConSuClave() {
        // Two rows with the same CUIT; the filter with "D" must pick out only the first.
        agregarContribuyente(*bd, 20123456786.0, QStringLiteral("A"));
        agregarContribuyente(*bd, 20123456786.0, QStringLiteral("CLIENTE"), QStringLiteral("I"));
        // The lowercase table name is accepted, and tabla() returns the stored spelling. The key
        // fields name the primary key, and the filter plus its parameter leave one row.
        auto una = bd->abrirEdicion(QStringLiteral("8264con"), {QStringLiteral("nCuit"), QStringLiteral("cTipoCont")},
                                    QStringLiteral("cTipoCont = ?"), {QStringLiteral("D")});
        QVERIFY(una->actualizable());
        QCOMPARE(una->tabla(), QStringLiteral("8264Con"));
        QCOMPARE(una->cantidad(), 1);
        QVERIFY(una->buscarClave({20123456786.0, QStringLiteral("D")}));
        una->editar();
        una->setCampo(QStringLiteral("cRazSoc"), QStringLiteral("B"));
        una->actualizar();
        QCOMPARE(bd->escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE cTipoCont = 'D'")).toString(), QStringLiteral("B"));
        // The "I" row is untouched, so the update was aimed at the "D" row only.
        QCOMPARE(bd->escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE cTipoCont = 'I'")).toString(), QStringLiteral("CLIENTE"));

        // SQL text stays read-only even when it reads one table; editar fails with 3027.
        auto texto = bd->abrirRowSet(QStringLiteral("SELECT nCuit, cRazSoc FROM [8264Con] WHERE cTipoCont = ?"), TipoRowSet::Dynaset,
                                     {QStringLiteral("D")});
        QVERIFY(!texto->actualizable());
        QCOMPARE(numeroDeError([&] { texto->editar(); }), 3027);
        auto varias = bd->abrirRowSet(QStringLiteral("SELECT c.nCuit, l.cNomLoc FROM [8264Con] c LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc"));
        QVERIFY(!varias->actualizable());
        QCOMPARE(numeroDeError([&] { varias->editar(); }), 3027);
        // A Snapshot of a table is also not updatable.
        auto foto = bd->abrirRowSet(QStringLiteral("8264Con"), TipoRowSet::Snapshot);
        QVERIFY(!foto->actualizable());

        // Una clave o una tabla que no existen se dicen, no se pasan por alto.
        QCOMPARE(numeroDeError([&] { bd->abrirEdicion(QStringLiteral("8264Con"), {QStringLiteral("nCuitt")}); }),
                 errbd::ElementoNoEncontrado);
        QCOMPARE(numeroDeError([&] { bd->abrirEdicion(QStringLiteral("NoHay"), {QStringLiteral("nCuit")}); }),
                 errbd::TablaNoEncontrada);
        bd->crearConsulta(QStringLiteral("QVista"), QStringLiteral("SELECT * FROM [8264Con]"));
        QCOMPARE(numeroDeError([&] { bd->abrirEdicion(QStringLiteral("QVista"), {QStringLiteral("nCuit")}); }),
                 errbd::TablaNoEncontrada);
    }

    // A saved query is stored as SQL text, so the value is embedded with BaseDatos::literal;
    // reading it back shows the quoting round-trips quotes and Ñ.
    void consultasGuardadasLlevanValoresEntreComillas() {
        const QString raro = QStringLiteral("D'ANGELO \"Ñ\"");
        bd->crearConsulta(QStringLiteral("QPrueba"), QStringLiteral("SELECT %1 AS Texto, 1 AS Uno").arg(BaseDatos::literal(raro)));
        // Creating an existing name again replaces its text, so Uno becomes 2.
        bd->crearConsulta(QStringLiteral("QPrueba"), QStringLiteral("SELECT %1 AS Texto, 2 AS Uno").arg(BaseDatos::literal(raro)));
        QVERIFY(bd->existeConsulta(QStringLiteral("qprueba")));
        QCOMPARE(bd->escalar(QStringLiteral("SELECT Texto FROM QPrueba")).toString(), raro);
        QCOMPARE(bd->escalar(QStringLiteral("SELECT Uno FROM QPrueba")).toInt(), 2);
        // Saved queries are found case-insensitively but are not listed among the tables, and a
        // query cannot take a table's name.
        QVERIFY(!bd->tablas().contains(QStringLiteral("QPrueba")));
        bd->borrarConsulta(QStringLiteral("QPrueba"));
        QVERIFY(!bd->existeConsulta(QStringLiteral("QPrueba")));
        QCOMPARE(numeroDeError([&] { bd->crearConsulta(QStringLiteral("8264Con"), QStringLiteral("SELECT 1")); }), errbd::TablaExiste);
    }

    // Each row lists the primary key fields in index order; camposIndice must return them in that
    // order.
    void clavesDelEsquema_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("campos");
        QTest::newRow("percepciones") << "8264Percep" << QStringList{"nCuit", "cTipoComp", "cComp", "nCodConcepto"};
        QTest::newRow("conceptos") << "8264Conceptos" << QStringList{"cTipoConcepto", "nCodCptoRP"};
        QTest::newRow("último certificado") << "UltRet" << QStringList{"nCuit", "nSucursal"};
        QTest::newRow("pagos a cuenta") << "8264PagCta" << QStringList{"nCuit", "cTipFact", "cFact"};
        QTest::newRow("contribuyentes") << "8264Con" << QStringList{"nCuit", "cTipoCont"};
    }
    void clavesDelEsquema() {
        QFETCH(QString, tabla);
        QFETCH(QStringList, campos);
        QCOMPARE(bd->camposIndice(tabla, QStringLiteral("PrimaryKey")), campos);
        // An unknown index name is reported as ElementoNoEncontrado.
        QCOMPARE(numeroDeError([&] { bd->camposIndice(tabla, QStringLiteral("NoHay")); }), errbd::ElementoNoEncontrado);
    }

    void modeloDeGrillaMuestraYEdita() {
        agregarContribuyente(*bd, 20123456786.0, QStringLiteral("A"));
        bd->ejecutar(QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nImporte, cTipReg) VALUES (20123456786, 1, -1234.5, 'R')"));
        // With the Spanish (Argentina) locale, "#,##0.00" uses '.' for thousands and ',' for
        // decimals, so -1234.5 shows as "-1.234,50".
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        ModeloRowSet m;
        m.setRowSet(bd->abrirRowSet(QStringLiteral("8264ReP")),
                    {{QStringLiteral("nCuitAgte"), QStringLiteral("Agente"), QString(), Qt::AlignLeft, true},
                     {QStringLiteral("nCuit"), QStringLiteral("CUIT"), QStringLiteral("00-00000000-0")},
                     {QStringLiteral("nImporte"), QStringLiteral("Importe"), QStringLiteral("#,##0.00"), Qt::AlignRight, true}});
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Importe"));
        // The mask places the digits, so 20123456786 shows as 20-12345678-6.
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("20-12345678-6"));
        QCOMPARE(m.data(m.index(0, 2)).toString(), QStringLiteral("-1.234,50"));
        QVERIFY(m.data(m.index(0, 2), Qt::ForegroundRole).isValid());
        // La grilla redondea como el resto del programa: 1,005 se ve 1,01 y no el 1,00 del double.
        QCOMPARE(ModeloRowSet::formatear(1.005, QStringLiteral("#,##0.00")), QStringLiteral("1,01"));
        // A "0" format adds no thousands separator.
        QCOMPARE(ModeloRowSet::formatear(1234567.0, QStringLiteral("0")), QStringLiteral("1234567"));
        // Editing the Importe cell writes through to the table. The CUIT column, declared without
        // the trailing flag, is not editable.
        QVERIFY(m.setData(m.index(0, 2), 99.25));
        QCOMPARE(bd->escalar(QStringLiteral("SELECT nImporte FROM [8264ReP]")).toDouble(), 99.25);
        QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
        // Restores the default locale for the tests that follow.
        QLocale::setDefault(QLocale::c());
    }

    // La grilla lee sus celdas sin mover el cursor del conjunto, ni siquiera mientras se edita otra fila.
    void leerCeldasNoMueveElCursor() {
        // Three rows; the Tabla rowset keeps them in insertion order, A, B, C.
        agregarContribuyente(*bd, 20123456786.0, QStringLiteral("A"));
        agregarContribuyente(*bd, 27000000006.0, QStringLiteral("B"));
        agregarContribuyente(*bd, 30500000006.0, QStringLiteral("C"));
        auto rs = bd->abrirRowSet(QStringLiteral("8264Con"), TipoRowSet::Tabla);
        ModeloRowSet m;
        m.setRowSet(rs, {{QStringLiteral("cRazSoc"), QStringLiteral("Nombre"), QString()}});
        // The cursor moves to the last row (position 2, zero-based) and an edit to "Z" is left
        // pending.
        rs->ultimo();
        rs->editar();
        rs->setCampo(QStringLiteral("cRazSoc"), QStringLiteral("Z"));
        QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("A"));
        // Cells are read by row index, not through the cursor, so they show the stored "C" and the
        // cursor stays at 2.
        QCOMPARE(m.data(m.index(2, 0)).toString(), QStringLiteral("C"));  // lo guardado, no lo que se edita
        QCOMPARE(rs->posicion(), 2);
        // The pending edit is saved and the cursor stays on the same row.
        rs->actualizar();
        QCOMPARE(rs->posicion(), 2);
        QCOMPARE(bd->escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = 30500000006")).toString(), QStringLiteral("Z"));
        // valor reads any row by index; an index past the end (7 of 3 rows) gives null rather than
        // an error.
        QCOMPARE(rs->valor(1, QStringLiteral("cRazSoc")).toString(), QStringLiteral("B"));
        QVERIFY(rs->valor(7, QStringLiteral("cRazSoc")).isNull());
    }
};

// Runs without a GUI application object, since these tests open no windows.
QTEST_GUILESS_MAIN(TstBaseDatos)
#include "tst_basedatos.moc"
