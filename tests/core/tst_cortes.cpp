// Cada trabajo que escribe, cortado a la fuerza (SIGKILL) en varios momentos, como un corte de luz o un
// programa colgado que el usuario mata. Después de cada corte la base abre, el motor la da por sana y
// tiene todo lo de ese trabajo o nada; la carpeta de destino tiene el archivo entero o ninguno; las
// copias de seguridad que quedaron con su nombre están enteras; y, arrancado otra vez el programa, no
// queda ningún temporal suyo.
//
// Los momentos salen de una corrida entera de la misma orden sobre la misma base: sus fracciones caen
// en el arranque, en la copia de seguridad, en la escritura y cerca de la confirmación, sea cual sea la
// velocidad de la máquina.
//
// La numeración de certificados no tiene orden sin ventana: este mismo programa, llamado con
// "--numerar", agrega certificados uno tras otro con la regla que usa la ventana, y es a él a quien se
// corta.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <functional>
#include <memory>

#include <utime.h>

#include "agents/retenciones.h"
#include "apoyo/entorno.h"
#include "apoyo/programa.h"
#include "core/basedatos.h"
#include "core/estado.h"

namespace {

constexpr qint64 kAgente = 20123456786;
constexpr int kSucursal = 4;
const QString kCuitAgente = QStringLiteral("20-12345678-6");
const QString kPeriodo = QStringLiteral("03/2026");

// Fracciones de la duración de una corrida entera en que se corta.
const QList<double> kMomentos{0.1, 0.3, 0.5, 0.7, 0.9};

QByteArray huellaDe(const QByteArray& datos) { return QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex(); }

// Agrega certificados de a uno con la regla de la ventana; sale 0 si los agregó todos.
int numerar(const QString& carpeta, int cuantos) {
    prueba::Entorno::abrirBaseDeTrabajo(carpeta);
    using namespace rvx::retenciones;
    for (int i = 0; i < cuantos; ++i) {
        Retencion r;
        r.agente = rvx::Cuit(kAgente);
        r.sujeto = rvx::Cuit(30500010912);
        r.razonSocial = QStringLiteral("PROVEEDOR %1").arg(i);
        r.domicilio = QStringLiteral("SAN MARTIN 100");
        r.fecha = QDate(2026, 3, 15);
        r.concepto = 11;
        r.valor = 1000;
        r.cantUnit = 2.5;
        r.impuesto = 25;
        r.adicional = 2.5;
        if (AgregarRetencion(rvx::bd(), r, kSucursal) == 0) return 1;
    }
    rvx::cerrarBaseDatos();
    return 0;
}

}  // namespace

class TstCortes : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> e_;
    QString datos_, app_, tmp_, destino_, entrada_, modelo_;

    QString base() const { return QDir(datos_).filePath(QStringLiteral("RVX-VARNO.mdb")); }
    QString copias() const { return QDir(datos_).filePath(QStringLiteral("Copias")); }
    prueba::OpcionesPrograma opciones(const QString& ejecutable = QString()) const {
        prueba::OpcionesPrograma o;
        o.carpetaAplicacion = app_;
        o.temporal = tmp_;
        o.ejecutable = ejecutable;
        return o;
    }
    QStringList orden(const QString& nombre, const QStringList& resto = {}) const {
        return QStringList{nombre, QStringLiteral("--carpeta"), datos_} + resto;
    }

    // La base de partida de un trabajo: la entregada con el agente y lo que "llenar" agregue. Se guarda
    // aparte y se pone otra vez antes de cada corrida.
    void prepararModelo(const std::function<void(rvx::BaseDatos&)>& llenar) {
        e_->copiarEntregada(datos_);
        {
            auto bd = prueba::Entorno::abrir(base());
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE SA', 'D')"), {double(kAgente)});
            bd->ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit, nPeriRet, nCodEstR, nPeriPer, nCodEstP) VALUES (?, 32026, 1, 32026, 1)"),
                         {double(kAgente)});
            if (llenar) llenar(*bd);
        }
        QFile::remove(modelo_);
        QVERIFY(QFile::copy(base(), modelo_));
    }
    // Todo como antes de la corrida: la base de partida, sin copias, ni registros, ni destino.
    void ponerModelo() {
        for (const QString& carpeta : {datos_, app_, tmp_, destino_}) {
            QDir(carpeta).removeRecursively();
            QDir().mkpath(carpeta);
        }
        QVERIFY(QFile::copy(modelo_, base()));
        QFile::setPermissions(base(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // Lo que dice que el trabajo empezó a escribir: el diario de la transacción junto a la base.
    bool escribiendo() const { return QFileInfo::exists(base() + QStringLiteral("-journal")); }

    // Una corrida entera: cuánto tardó y a los cuántos milisegundos empezó a escribir (-1 si no se vio).
    struct Medida {
        qint64 total = 0;
        qint64 escritura = -1;
    };
    Medida correrEntera(const QStringList& args, const std::function<bool()>& empezo, const QString& ejecutable) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        prueba::iniciarPrograma(p, *e_, args, opciones(ejecutable));
        Medida m;
        while (!p.waitForFinished(1)) {
            if (m.escritura < 0 && empezo()) m.escritura = t.elapsed();
            if (t.elapsed() > 120000) break;
        }
        m.total = t.elapsed();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            QTest::qFail(qPrintable(QStringLiteral("la corrida entera salió con %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()))),
                         __FILE__, __LINE__);
        return m;
    }
    // La arranca y la mata a los "ms" milisegundos del arranque o, con "trasEscribir", a los "ms" de
    // que empezó a escribir. true si todavía estaba trabajando.
    bool cortar(const QStringList& args, qint64 ms, bool trasEscribir, const std::function<bool()>& empezo, const QString& ejecutable) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        prueba::iniciarPrograma(p, *e_, args, opciones(ejecutable));
        if (trasEscribir) {
            while (!empezo() && p.state() != QProcess::NotRunning && !p.waitForFinished(1) && t.elapsed() < 120000) {
            }
            t.restart();
        }
        while (t.elapsed() < ms && !p.waitForFinished(1)) {
        }
        const bool vivo = p.state() != QProcess::NotRunning && !p.waitForFinished(0);
        p.kill();
        p.waitForFinished(10000);
        return vivo;
    }

    // El resultado de una consulta, en texto, leído con una conexión nueva (la que deshace lo que el
    // programa cortado dejó a medias).
    QString foto(const QString& sql) const {
        auto bd = prueba::Entorno::abrir(base());
        QStringList r;
        for (const QVariantList& f : bd->filas(sql)) {
            QStringList campos;
            for (const QVariant& v : f) campos << v.toString();
            r << campos.join(u'|');
        }
        return r.join(u'\n');
    }
    // La base abre y el motor la da por sana; cada copia con nombre, también.
    void verificarSanas() {
        QCOMPARE(prueba::Entorno::abrir(base())->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        for (const QFileInfo& c : QDir(copias()).entryInfoList({QStringLiteral("RVX-VARNO *.mdb")}, QDir::Files)) {
            auto copia = prueba::Entorno::abrir(c.absoluteFilePath());
            QVERIFY2(copia->escalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok"), qPrintable(c.fileName()));
        }
    }

    // El programa solo borra un temporal que nadie toca desde hace un minuto (puede ser de otra
    // ejecución que sigue trabajando): el próximo arranque se hace "más tarde" dándoles esa edad.
    void envejecerTemporales() const {
        const qint64 antes = QDateTime::currentSecsSinceEpoch() - 120;
        for (const QString& carpeta : {datos_, copias(), destino_}) {
            for (const QFileInfo& f : QDir(carpeta).entryInfoList({QStringLiteral("RVX_*")}, QDir::Files | QDir::Hidden)) {
                utimbuf t{antes, antes};
                ::utime(QFile::encodeName(f.absoluteFilePath()).constData(), &t);
            }
        }
    }
    // Lo que quedó en las carpetas además de lo que el programa deja a propósito.
    QStringList restos(const QString& archivoDestino = QString()) const {
        QStringList r;
        for (const QString& f : QDir(datos_).entryList(QDir::Files | QDir::Hidden))
            if (f != QLatin1String("RVX-VARNO.mdb")) r << QStringLiteral("datos/") + f;
        static const QRegularExpression copia(QStringLiteral("^RVX-VARNO \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d( \\(\\d+\\))?\\.mdb$"));
        for (const QString& f : QDir(copias()).entryList(QDir::Files | QDir::Hidden))
            if (!copia.match(f).hasMatch()) r << QStringLiteral("Copias/") + f;
        for (const QString& f : QDir(app_).entryList(QDir::Files | QDir::Hidden))
            if (f != QLatin1String("Resultados.log")) r << QStringLiteral("aplicación/") + f;
        for (const QString& f : QDir(destino_).entryList(QDir::Files | QDir::Hidden))
            if (f != archivoDestino) r << QStringLiteral("destino/") + f;
        for (const QString& f : QDir(tmp_).entryList(QDir::Files | QDir::Hidden)) r << QStringLiteral("TMPDIR/") + f;
        return r;
    }
    // Otro arranque del programa sobre la misma base, más tarde: una orden cualquiera.
    void arrancarOtraVez() {
        envejecerTemporales();
        const prueba::Corrida c = prueba::correrPrograma(*e_, orden(QStringLiteral("copias")), opciones());
        QVERIFY2(c.codigo == 0, qPrintable(c.error));
    }

    // El recorrido de siempre: una corrida entera da el estado final y cuándo empieza a escribir;
    // después, desde la base de partida, un corte en cada momento: en fracciones de la corrida entera
    // (el arranque, la copia de seguridad, la preparación) y apenas empezó a escribir y a mitad de la
    // escritura. El estado queda el de partida o el final. "estado" lee lo que el trabajo cambia;
    // "despuesDelCorte" mira lo demás y arranca otra vez el programa.
    void cortarEnVariosMomentos(const QStringList& args, const std::function<QString()>& estado,
                                const std::function<void()>& despuesDelCorte, const std::function<bool()>& empezo,
                                const QString& ejecutable = QString()) {
        ponerModelo();
        const QString inicial = estado();
        const Medida medida = correrEntera(args, empezo, ejecutable);
        const QString final = estado();
        QVERIFY2(final != inicial, "la corrida entera no cambió nada");
        QVERIFY2(medida.escritura >= 0, "no se vio empezar la escritura");
        struct Momento {
            qint64 ms;
            bool trasEscribir;
        };
        QList<Momento> momentos;
        for (double f : kMomentos) momentos << Momento{qint64(medida.total * f), false};
        momentos << Momento{0, true} << Momento{(medida.total - medida.escritura) / 2, true};
        int vivos = 0;
        bool escribiendoAlCortar = false;
        QStringList vistos;
        for (const Momento& m : momentos) {
            ponerModelo();
            const bool vivo = cortar(args, m.ms, m.trasEscribir, empezo, ejecutable);
            vivos += vivo;
            escribiendoAlCortar |= vivo && m.trasEscribir;
            verificarSanas();
            if (QTest::currentTestFailed()) return;
            const QString ahora = estado();
            const QString cuando = QStringLiteral("%1%2 ms").arg(m.trasEscribir ? QStringLiteral("escritura + ") : QString()).arg(m.ms);
            QVERIFY2(ahora == inicial || ahora == final, qPrintable(cuando + QStringLiteral(": ") + ahora.left(400)));
            vistos << cuando + (vivo ? QString() : QStringLiteral(" (ya había terminado)")) +
                          (ahora == inicial ? QStringLiteral(": nada") : QStringLiteral(": todo"));
            despuesDelCorte();
            if (QTest::currentTestFailed()) return;
        }
        qInfo("corrida entera %lld ms, escribe desde %lld ms; %s", medida.total, medida.escritura, qPrintable(vistos.join(QStringLiteral("; "))));
        // La mayoría de los cortes, y alguno en plena escritura, tienen que caer con el trabajo en marcha,
        // o la prueba no probó nada (una corrida puede salir más rápida que la que se midió).
        QVERIFY2(vivos * 2 >= momentos.size() && escribiendoAlCortar, qPrintable(vistos.join(QStringLiteral("; "))));
    }

    // Un arranque más tarde deja solo lo del programa.
    void sinRestosAlArrancar() {
        arrancarOtraVez();
        QVERIFY2(restos().isEmpty(), qPrintable(restos().join(u' ')));
    }

    // Retenciones numeradas desde "primera" + 1 en la sucursal 1; percepciones y pagos, desde 1.
    static void llenarMes(rvx::BaseDatos& bd, int retenciones, int percepciones, int pagos, const QString& mes = QStringLiteral("2026-03"),
                          int primera = 0) {
        bd.ejecutar(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 WHERE ? > 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nValor, nCantUnit, nImpuesto, "
                        "nAdicional, nCodConcepto, nCodProd, nCodAgru, cCodComp) "
                        "SELECT ?, 1000000 + ? + i, 30500010912, 'PROVEEDOR ' || i, "
                        "'SAN MARTIN 100', printf('%s-%02d', ?, 1 + i % 28), 1000 + i, 2.5, round((1000 + i) * 0.025, 2), "
                        "round(round((1000 + i) * 0.025, 2) * 0.1, 2), 11, 0, 0, ' ' FROM n"),
                    {retenciones, retenciones, double(kAgente), primera, mes});
        bd.ejecutar(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 WHERE ? > 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto, nCuit3, cRazSoc, nTipDocum, nDocum, FecPer, "
                        "nMontoImp, nAlicuota, nImpuesto, nAdicional) "
                        "SELECT ?, '1', printf('0001%08d', i), 31, 30500010912, 'CLIENTE ' || i, 0, 0, printf('%s-%02d', ?, 1 + i % 28), "
                        "1000 + i, 3, round((1000 + i) * 0.03, 2), round(round((1000 + i) * 0.03, 2) * 0.1, 2) FROM n"),
                    {percepciones, percepciones, double(kAgente), mes});
        bd.ejecutar(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 WHERE ? > 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "INSERT INTO [8264PagCta] (nCuit, cTipFact, cFact, FecFact, FecPago, cNombre, nTipDocum, nDocum, nTotFact, "
                        "nMontoImp, nAlicuota, nImpuesto, nAdicional) "
                        "SELECT ?, '1', printf('0001%08d', i), printf('%s-%02d', ?, 1 + i % 28), '2026-03-28', 'COMPRADOR ' || i, 2, "
                        "20987654321, 15000, 12000, 1.5, 180, 18 FROM n"),
                    {pagos, pagos, double(kAgente), mes});
    }

private slots:
    void init() {
        e_ = std::make_unique<prueba::Entorno>();
        datos_ = e_->ruta(QStringLiteral("datos"));
        app_ = e_->ruta(QStringLiteral("aplicacion"));
        tmp_ = e_->ruta(QStringLiteral("tmp"));
        destino_ = e_->ruta(QStringLiteral("destino"));
        entrada_ = e_->ruta(QStringLiteral("entrada"));
        modelo_ = e_->ruta(QStringLiteral("modelo.mdb"));
        for (const QString& c : {datos_, app_, tmp_, destino_, entrada_}) QDir().mkpath(c);
    }
    void cleanup() { e_.reset(); }

    // El cierre de un mes con retenciones, percepciones y pagos a cuenta: se borran las tres clases
    // juntas o ninguna.
    void cierreDePeriodo() {
        prepararModelo([](rvx::BaseDatos& bd) { llenarMes(bd, 60000, 30000, 20000); });
        cortarEnVariosMomentos(
            orden(QStringLiteral("cerrar-periodo"), {QStringLiteral("--cuit"), kCuitAgente, QStringLiteral("--periodo"), kPeriodo,
                                                     QStringLiteral("--retenciones"), QStringLiteral("--percepciones"),
                                                     QStringLiteral("--pagos-a-cuenta")}),
            [this] {
                return foto(QStringLiteral("SELECT (SELECT COUNT(*) FROM [8264Reten]), (SELECT COUNT(*) FROM [8264Percep]), "
                                           "(SELECT COUNT(*) FROM [8264PagCta])"));
            },
            [this] { sinRestosAlArrancar(); }, [this] { return escribiendo(); });
    }

    // La compactación de una base con mucho lugar libre: lo guardado sigue igual, corte donde corte.
    void compactacion() {
        prepararModelo([](rvx::BaseDatos& bd) {
            llenarMes(bd, 60000, 0, 0);
            llenarMes(bd, 120000, 0, 0, QStringLiteral("2026-02"), 60000);
            bd.ejecutar(QStringLiteral("DELETE FROM [8264Reten] WHERE FecRet < '2026-03-01'"));
        });
        const auto estado = [this] {
            return foto(QStringLiteral("SELECT COUNT(*), SUM(nImpuesto), MIN(nRet), MAX(nRet) FROM [8264Reten]")) + u'|' +
                   QString::number(QFileInfo(base()).size() < QFileInfo(modelo_).size() / 2 ? 1 : 0);
        };
        cortarEnVariosMomentos(orden(QStringLiteral("compactar")), estado, [this] { sinRestosAlArrancar(); }, [this] { return escribiendo(); });
    }

    // El diskette de retenciones de un mes: en la carpeta de destino está el archivo entero o no está.
    void diskette() {
        prepararModelo([](rvx::BaseDatos& bd) { llenarMes(bd, 100000, 0, 0); });
        const QString nombre = QStringLiteral("Ret") + kCuitAgente + QStringLiteral("032026.txt");
        const QString archivo = QDir(destino_).filePath(nombre);
        const QStringList ordenado{QStringLiteral("diskette"), QStringLiteral("retenciones"), QStringLiteral("--carpeta"), datos_,
                                   QStringLiteral("--cuit"), kCuitAgente, QStringLiteral("--periodo"), kPeriodo,
                                   QStringLiteral("--destino"), destino_};
        const auto estado = [&] {
            QFile f(archivo);
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(huellaDe(f.readAll())) : QStringLiteral("sin archivo");
        };
        cortarEnVariosMomentos(ordenado, estado, [&] {
            // El próximo diskette a esa carpeta la encuentra con el archivo entero o sin él, y deja solo el suyo.
            envejecerTemporales();
            const prueba::Corrida c = prueba::correrPrograma(*e_, ordenado, opciones());
            QVERIFY2(c.codigo == 0, qPrintable(c.error));
            QVERIFY2(restos(nombre).isEmpty(), qPrintable(restos(nombre).join(u' ')));
        }, [this] { return !QDir(destino_).isEmpty(QDir::Files | QDir::Hidden); });
    }

    // La importación del anexo de retenciones de un contribuyente directo: todas las líneas o ninguna; el
    // registro, solo si entraron.
    void importacionDeAnexo() {
        prepararModelo(nullptr);
        const QString archivo = QDir(entrada_).filePath(QStringLiteral("RetANEXO") + kCuitAgente + QStringLiteral("032026.txt"));
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray todo;
            for (int i = 0; i < 150000; ++i)
                todo += QByteArray::number(kAgente) + "30500010912" + QByteArray::number(100 + i).rightJustified(11, '0') + "\r\n";
            f.write(todo);
        }
        const QString registro = QDir(app_).filePath(QStringLiteral("Resultados.log"));
        const auto estado = [&] {
            return foto(QStringLiteral("SELECT COUNT(*), SUM(nImporte), MAX(nOrden) FROM [8264ReP]"));
        };
        cortarEnVariosMomentos(orden(QStringLiteral("anexo"), {QStringLiteral("--cuit"), kCuitAgente, QStringLiteral("--periodo"), kPeriodo, archivo}),
                               estado, [&] {
                                   QFile log(registro);
                                   if (log.open(QIODevice::ReadOnly)) {
                                       const QByteArray texto = log.readAll();
                                       QVERIFY2(texto.endsWith("150000 Registros importados.\r\n"), texto.right(200).constData());
                                       QVERIFY(estado().startsWith(QStringLiteral("150000|")));
                                   }
                                   sinRestosAlArrancar();
                               },
                               [this] { return escribiendo(); });
    }

    // La actualización de datos fijos desde una transferencia con otras localidades, muchas calles más,
    // otras alícuotas y otro nombre de impuesto (tablas primera, segunda, tercera y novena): nunca queda
    // una mezcla de las dos versiones.
    void actualizacionDeDatosFijos() {
        const QString origen = e_->ruta(QStringLiteral("origen"));
        const QString transf = e_->ruta(QStringLiteral("transf"));
        e_->copiarEntregada(origen);
        {
            auto bd = prueba::Entorno::abrir(QDir(origen).filePath(QStringLiteral("RVX-VARNO.mdb")));
            bd->ejecutar(QStringLiteral("DELETE FROM [8264Loca] WHERE nCodLoc > 5010"));
            bd->ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                                        "INSERT INTO [8264Call] (nCodCalle, cNomCalle) SELECT 10000000 + i, 'CALLE ' || i FROM n"));
            bd->ejecutar(QStringLiteral("UPDATE [8264Rub] SET nAlicuota = nAlicuota + 0.25"));
            bd->ejecutar(QStringLiteral("UPDATE Impuesto SET cDescImpu = 'Ingresos Brutos (nuevo)' WHERE nImpuesto = 1"));
        }
        QDir().mkpath(transf);
        QCOMPARE(prueba::correrPrograma(*e_, {QStringLiteral("exportar-datos-fijos"), QStringLiteral("--carpeta"), origen,
                                              QStringLiteral("--destino"), transf})
                     .codigo,
                 0);
        prepararModelo(nullptr);
        const auto estado = [this] {
            return foto(QStringLiteral("SELECT (SELECT COUNT(*) FROM [8264Loca]), (SELECT COUNT(*) FROM [8264Call]), "
                                       "(SELECT SUM(nAlicuota) FROM [8264Rub]), (SELECT cDescImpu FROM Impuesto WHERE nImpuesto = 1)"));
        };
        cortarEnVariosMomentos(orden(QStringLiteral("datos-fijos"), {transf}), estado, [this] { sinRestosAlArrancar(); }, [this] { return escribiendo(); });
    }

    // Certificados agregados de a uno: cortado donde sea, cada certificado está con su número tomado en
    // UltRet o no está, sin huecos ni repetidos, y el siguiente sigue la cuenta.
    void numeracionDeCertificados() {
        prepararModelo(nullptr);
        const QString yo = QCoreApplication::applicationFilePath();
        const QStringList args{QStringLiteral("--numerar"), datos_, QStringLiteral("150")};
        const QString sql = QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT nRet), COALESCE(MAX(nRet) % 1000000, 0), "
                                           "COALESCE(MIN(nRet) % 1000000, 0), "
                                           "(SELECT COALESCE(MAX(nCorrela), 0) FROM UltRet WHERE nCuit = %1 AND nSucursal = %2) "
                                           "FROM [8264Reten] WHERE nCuit = %1")
                                .arg(kAgente)
                                .arg(kSucursal);
        const auto empezo = [this] { return escribiendo(); };
        ponerModelo();
        const Medida medida = correrEntera(args, empezo, yo);
        QCOMPARE(foto(sql), QStringLiteral("150|150|150|1|150"));
        int vivos = 0;
        for (double momento : kMomentos) {
            ponerModelo();
            vivos += cortar(args, qint64(medida.total * momento), false, empezo, yo);
            verificarSanas();
            const QStringList cuenta = foto(sql).split(u'|');
            const int n = cuenta[0].toInt();
            // n certificados, todos distintos, del 1 al n, y UltRet en n.
            QCOMPARE(cuenta, (QStringList{QString::number(n), QString::number(n), QString::number(n), n ? QStringLiteral("1") : QStringLiteral("0"),
                                          QString::number(n)}));
            QCOMPARE(prueba::correrPrograma(*e_, {QStringLiteral("--numerar"), datos_, QStringLiteral("1")}, opciones(yo)).codigo, 0);
            QCOMPARE(foto(sql).section(u'|', 4, 4), QString::number(n + 1));
            QVERIFY2(restos().isEmpty(), qPrintable(restos().join(u' ')));
        }
        QVERIFY(vivos * 2 >= kMomentos.size());
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--numerar")) return numerar(args[2], args[3].toInt());
    TstCortes t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_cortes.moc"
