// Reglas del padrón de contribuyentes directos sobre una copia de la base entregada: alta, relectura,
// modificación y baja con todas sus tablas, los períodos de agente, los blancos, la numeración de la
// lista de actividades, los controles antes de grabar y las fallas en medio de una grabación.
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/referencia.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/actividades.h"
#include "register/contribuyentes.h"

using namespace rvx;
using namespace rvx::padron;

// These declarations let the validation and list types travel through the QTest data columns.
Q_DECLARE_METATYPE(rvx::padron::CampoValidado)
Q_DECLARE_METATYPE(rvx::padron::Pestana)
Q_DECLARE_METATYPE(rvx::Icono)
Q_DECLARE_METATYPE(rvx::padron::FilaActividad)

namespace {

// Two C.U.I.T.s let the tests prove that deletes and writes touch only the one asked for.
constexpr qint64 kCuit = 20123456786;
constexpr qint64 kOtroCuit = 27234567891;

// Runs a scalar query on the global bd(). toInt turns a null result into 0.
int cantidad(const QString& sql, const QVariantList& valores = {}) { return bd().escalar(sql, valores).toInt(); }

// Every address field is filled, so altaRelecturaModificacionYBaja can check each one after
// reading back.
Contribuyente ejemplo(qint64 cuit = kCuit) {
    Contribuyente c;
    c.cuit = cuit;
    c.razonSocial = QStringLiteral("FERRETERÍA EL TORNILLO SRL");
    c.codigoCalle = 20;
    c.nombreCalle = QStringLiteral("Belgrano");
    c.numero = 1234;
    c.piso = QStringLiteral("3");
    c.depto = QStringLiteral("B");
    c.barrio = QStringLiteral("Centro");
    c.estacionPostal = QStringLiteral("M5500");
    c.telefono = QStringLiteral("261-4231234");
    c.codigoLocalidad = 5001;
    return c;
}

QList<Actividad> tres() {
    // The names are left empty. Reading fills them from the catalog, as the alta test shows for
    // 110010. The zero alícuota is stored as given.
    return {{110010, QString(), 1.5}, {120010, QString(), 2.25}, {110030, QString(), 0}};
}

// (nRubro, nCodRubro, nAlicuota) de la lista guardada del CUIT, en el orden de nRubro.
QList<QVariantList> listaGuardada(qint64 cuit = kCuit) {
    // The C.U.I.T. is bound as a double to match the numeric column. Sorting by nRubro returns the
    // rows in their saved numbering.
    return bd().filas(QStringLiteral("SELECT nRubro, nCodRubro, nAlicuota FROM [8264Det] WHERE nCuit = ? ORDER BY nRubro"),
                      {double(cuit)});
}

// Una fila en cada tabla que la baja tiene que vaciar.
void poblarTablasDelCuit(qint64 cuit) {
    // Fills nine of the twelve tables in kTodasLasTablas. grabarContribuyente fills 8264Det,
    // 8264ParAgen and InicioActiv, so after both every listed table has a row.
    const double n = double(cuit);
    bd().ejecutar(QStringLiteral("INSERT INTO [8264Bol] (nCuit, nAnoDec, nMesDec) VALUES (?, 2024, 3)"), {n});
    bd().ejecutar(QStringLiteral("INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto) VALUES (?, 'A', '0001-00000001', 1)"), {n});
    bd().ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet) VALUES (?, 1)"), {n});
    bd().ejecutar(QStringLiteral("INSERT INTO [8264PagCta] (nCuit, cTipFact, cFact) VALUES (?, 'A', '0001-00000001')"), {n});
    bd().ejecutar(QStringLiteral("INSERT INTO [8264Pagos] (nCuit, nAno, nMes) VALUES (?, 2024, 3)"), {n});
    bd().ejecutar(QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, cTipReg) VALUES (?, 1, 'R')"), {n});
    bd().ejecutar(QStringLiteral("INSERT INTO ContSocio (nCuit, nSocio, cAyNSoc) VALUES (?, 1, 'SOCIO')"), {n});
    bd().ejecutar(QStringLiteral("INSERT INTO ContribImpuesto (nCuit, nImpuesto) VALUES (?, 1)"), {n});
    bd().ejecutar(QStringLiteral("INSERT INTO ULTRET (nCuit, nSucursal, nCorrela) VALUES (?, 1, 10)"), {n});
}

// [8264Con] is left out of this list because the baja test checks it separately. There, a client
// row with the same C.U.I.T. must survive.
const QStringList kTodasLasTablas{QStringLiteral("8264Bol"),   QStringLiteral("8264Det"),     QStringLiteral("8264ParAgen"),
                                  QStringLiteral("8264Percep"), QStringLiteral("8264Reten"),  QStringLiteral("8264PagCta"),
                                  QStringLiteral("8264Pagos"),  QStringLiteral("InicioActiv"), QStringLiteral("8264ReP"),
                                  QStringLiteral("ContSocio"),  QStringLiteral("ContribImpuesto"), QStringLiteral("ULTRET")};

// The table name is spliced in with arg because a table cannot be bound. The C.U.I.T. is bound.
int filasDelCuit(const QString& tabla, qint64 cuit) {
    return cantidad(QStringLiteral("SELECT count(*) FROM [%1] WHERE nCuit = ?").arg(tabla), {double(cuit)});
}

}  // namespace

class TstContribuyentes : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Besides recording messages, it answers them. altaDuplicada sets it to answer Cancelar.
    std::unique_ptr<GrabadorMensajes> mensajes_;

private slots:
    // Each test gets a fresh copy of the "datos" base and es_AR as the default locale. This
    // restores the locale after rows that change it.
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        const QString carpeta = entorno_->baseDeTrabajo(QStringLiteral("datos"));
        mensajes_ = std::make_unique<GrabadorMensajes>();
    }

    // The recorder goes first and the base is closed before the environment holding its files is
    // destroyed.
    void cleanup() {
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // El árbol del catálogo entregado, renglón por renglón; las actividades sin división, o de una
    // división que no está en el catálogo, no cuelgan de ninguna parte.
    void catalogoDeActividades() {
        // Two extra rubros are added: one with no division and one whose division 999 is not in
        // the catalog. The reference file shows neither in the tree.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Rub] (nCodRubro, cNomExtend, nDivCateg) VALUES "
                                     "(990001, 'SIN DIVISION', NULL), (990002, 'DIVISION QUE NO ESTA', 999)"));
        // The tree is written as text, with two spaces of indent per level, in UTF-8. The whole
        // text is compared with the reference file at once.
        QByteArray arbol;
        for (const auto& c : leerCatalogoActividades(bd())) {
            arbol += (c.codigo + QLatin1Char(' ') + c.nombre + QLatin1Char('\n')).toUtf8();
            for (const auto& d : c.divisiones) {
                arbol += QStringLiteral("  %1 %2\n").arg(d.numero).arg(d.nombre).toUtf8();
                for (const auto& a : d.actividades) arbol += QStringLiteral("    %1 %2\n").arg(a.codigo).arg(a.nombre).toUtf8();
            }
        }
        QVERIFY(prueba::compararConArchivo(arbol, QStringLiteral("register/referencias/catalogo-actividades.txt")));
    }

    // Alta con tres actividades, relectura por C.U.I.T., modificación y baja.
    void altaRelecturaModificacionYBaja() {
        // The C.U.I.T. must not exist before the alta, or the later checks would read old data.
        QVERIFY(!leerContribuyente(bd(), kCuit).datos);
        // The last argument is true for an alta. The empty braces are the agent periods, here
        // none.
        QVERIFY(grabarContribuyente(bd(), ejemplo(), tres(), {}, true));

        ContribuyenteLeido leido = leerContribuyente(bd(), kCuit);
        QVERIFY(leido.datos);
        const Contribuyente& c = *leido.datos;
        QCOMPARE(c.razonSocial, QStringLiteral("FERRETERÍA EL TORNILLO SRL"));
        QCOMPARE(c.codigoCalle, qint64(20));
        QCOMPARE(c.nombreCalle, QStringLiteral("Belgrano"));
        QCOMPARE(c.numero, qint64(1234));
        QCOMPARE(c.piso, QStringLiteral("3"));
        QCOMPARE(c.depto, QStringLiteral("B"));
        QCOMPARE(c.barrio, QStringLiteral("Centro"));
        QCOMPARE(c.estacionPostal, QStringLiteral("M5500"));
        QCOMPARE(c.telefono, QStringLiteral("261-4231234"));
        QCOMPARE(c.codigoLocalidad, qint64(5001));
        QVERIFY(leido.localidad);
        QCOMPARE(leido.localidad->nombre, QStringLiteral("Mendoza"));
        QCOMPARE(leido.localidad->codigoPostal, QStringLiteral("5500"));
        QCOMPARE(leido.localidad->provincia, QStringLiteral("Mendoza"));
        QCOMPARE(leido.actividades.size(), 3);
        QCOMPARE(leido.actividades[0].codigo, qint64(110010));
        // The activity's name comes from the catalog, since tres() gives no names.
        QCOMPARE(leido.actividades[0].nombre, QStringLiteral("Cultivo de vid para vinificar"));
        QCOMPARE(leido.actividades[1].codigo, qint64(120010));
        QCOMPARE(leido.actividades[1].alicuota, 2.25);
        QCOMPARE(leido.actividades[2].codigo, qint64(110030));
        // The alta writes the contribuyente as tipo 'D'.
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264Con] WHERE nCuit = ? AND cTipoCont = 'D'"), {double(kCuit)}), 1);
        // The alta also creates exactly one agent row and one activity-start row.
        QCOMPARE(filasDelCuit(QStringLiteral("8264ParAgen"), kCuit), 1);
        QCOMPARE(filasDelCuit(QStringLiteral("InicioActiv"), kCuit), 1);

        // La modificación reescribe la lista y no duplica las filas de agente ni de inicio de actividades.
        Contribuyente cambiado = *leido.datos;
        cambiado.razonSocial = QStringLiteral("EL TORNILLO SA");
        cambiado.codigoLocalidad = 5002;
        // The modification passes back the periods just read, with nuevo false. Its list is a
        // single activity at 3 %.
        QVERIFY(grabarContribuyente(bd(), cambiado, {{120010, QString(), 3}}, leido.periodos, false));
        leido = leerContribuyente(bd(), kCuit);
        QCOMPARE(leido.datos->razonSocial, QStringLiteral("EL TORNILLO SA"));
        QCOMPARE(leido.datos->codigoLocalidad, qint64(5002));
        // The new list is renumbered from 1. The three earlier rows are gone.
        QCOMPARE(listaGuardada(), (QList<QVariantList>{{1.0, 120010.0, 3.0}}));
        // Saving again does not add a second agent or activity-start row.
        QCOMPARE(filasDelCuit(QStringLiteral("8264ParAgen"), kCuit), 1);
        QCOMPARE(filasDelCuit(QStringLiteral("InicioActiv"), kCuit), 1);
        QVERIFY(mensajes_->mostrados.isEmpty());
    }

    // La baja vacía las trece tablas del C.U.I.T.; el mismo C.U.I.T. como cliente y otro contribuyente quedan.
    void bajaVaciaTodasLasTablas() {
        // A second contribuyente with the same data proves the baja stops at its own C.U.I.T.
        QVERIFY(grabarContribuyente(bd(), ejemplo(), tres(), {}, true));
        QVERIFY(grabarContribuyente(bd(), ejemplo(kOtroCuit), tres(), {}, true));
        poblarTablasDelCuit(kCuit);
        poblarTablasDelCuit(kOtroCuit);
        // A client row with the same C.U.I.T. and tipo 'I' must not be deleted with the
        // contribuyente.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'CLIENTE', 'I')"), {double(kCuit)});
        // Before the baja, each listed table has a row for the C.U.I.T., so the later zeros prove
        // the deletion.
        for (const QString& t : kTodasLasTablas) QVERIFY2(filasDelCuit(t, kCuit) > 0, qPrintable(t));

        QVERIFY(eliminarContribuyente(bd(), kCuit));

        for (const QString& t : kTodasLasTablas) {
            QVERIFY2(filasDelCuit(t, kCuit) == 0, qPrintable(t));
            QVERIFY2(filasDelCuit(t, kOtroCuit) > 0, qPrintable(t));
        }
        // Only the client row survives in [8264Con].
        QCOMPARE(bd().filas(QStringLiteral("SELECT cTipoCont, cRazSoc FROM [8264Con] WHERE nCuit = ?"), {double(kCuit)}),
                 (QList<QVariantList>{{QStringLiteral("I"), QStringLiteral("CLIENTE")}}));
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264Con] WHERE nCuit = ?"), {double(kOtroCuit)}), 1);
        QVERIFY(!leerContribuyente(bd(), kCuit).datos);
        QVERIFY(mensajes_->mostrados.isEmpty());
    }

    // Una tabla optativa que no está en la base no impide la baja.
    void bajaSinTablasOptativas() {
        QVERIFY(grabarContribuyente(bd(), ejemplo(), tres(), {}, true));
        // Dropping these two tables checks that eliminarContribuyente still succeeds and still
        // empties the rest.
        bd().ejecutar(QStringLiteral("DROP TABLE ContSocio"));
        bd().ejecutar(QStringLiteral("DROP TABLE ULTRET"));
        QVERIFY(eliminarContribuyente(bd(), kCuit));
        QCOMPARE(filasDelCuit(QStringLiteral("8264Con"), kCuit), 0);
        QCOMPARE(filasDelCuit(QStringLiteral("InicioActiv"), kCuit), 0);
        QVERIFY(mensajes_->mostrados.isEmpty());
    }

    // The two alta rows differ in whether an agent row already exists for a C.U.I.T. that is not
    // yet registered.
    void periodosDeAgente_data() {
        QTest::addColumn<bool>("filaPrevia");
        QTest::addColumn<bool>("nuevo");
        QTest::newRow("alta sin fila de agente") << false << true;
        QTest::newRow("alta con fila de agente") << true << true;
        QTest::newRow("modificación") << true << false;
    }

    // Grabar conserva nPeriRet y nPeriPer, pone en 0 los estados de retención y percepción, deja la
    // habilitación de los pagos a cuenta (nPeriPCta, nCodEstPC, nCorrePCta) como estaba y no toca nCorrela.
    void periodosDeAgente() {
        QFETCH(bool, filaPrevia);
        QFETCH(bool, nuevo);
        // Only the modification needs the contribuyente saved first.
        if (!nuevo) QVERIFY(grabarContribuyente(bd(), ejemplo(), tres(), {}, true));
        if (filaPrevia) {
            // Any row left by the first save is deleted, so exactly one row with known values is
            // present.
            bd().ejecutar(QStringLiteral("DELETE FROM [8264ParAgen] WHERE nCuit = ?"), {double(kCuit)});
            bd().ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit, nPeriRet, nCodEstR, nPeriPer, nCodEstP, nPeriPCta, "
                                         "nCodEstPC, nCorrePCta, nCorrela) VALUES (?, 42001, 3, 52001, 4, 62001, 5, 7, 9)"),
                          {double(kCuit)});
        }
        const ContribuyenteLeido leido = leerContribuyente(bd(), kCuit);
        // With no agent row, both periods read back as 0.
        QCOMPARE(leido.periodos.retencion, qint64(filaPrevia ? 42001 : 0));
        QCOMPARE(leido.periodos.percepcion, qint64(filaPrevia ? 52001 : 0));

        // The periods just read are saved back, as the screen would do.
        QVERIFY(grabarContribuyente(bd(), ejemplo(), tres(), leido.periodos, nuevo));
        const auto f = bd().filas(QStringLiteral("SELECT nPeriRet, nPeriPer, nCodEstR, nCodEstP, nCodEstPC, nCorrePCta, nPeriPCta, "
                                                 "nCorrela FROM [8264ParAgen] WHERE nCuit = ?"),
                                  {double(kCuit)});
        QCOMPARE(f.size(), 1);
        // The retention and perception periods are kept and their estados set to 0. The pago a
        // cuenta fields and nCorrela keep their earlier values, or 0 when there was no row.
        const QVariantList esperado{filaPrevia ? 42001.0 : 0.0, filaPrevia ? 52001.0 : 0.0, 0.0, 0.0, filaPrevia ? 5.0 : 0.0,
                                    filaPrevia ? 7.0 : 0.0, filaPrevia ? 62001.0 : 0.0, filaPrevia ? 9.0 : 0.0};
        QCOMPARE(f.first(), esperado);
    }

    void blancos_data() {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("guardado");
        // An empty or blank barrio is stored as a single space, while written text is stored as
        // is.
        QTest::newRow("barrio vacío") << "cBarrioDom" << "" << " ";
        QTest::newRow("barrio en blanco") << "cBarrioDom" << "   " << " ";
        QTest::newRow("barrio escrito") << "cBarrioDom" << "Bombal" << "Bombal";
        QTest::newRow("piso vacío") << "cPisoDom" << "" << " ";
        QTest::newRow("depto vacío") << "cDeptoDom" << "" << " ";
        // A blank street is stored as an empty string, not as a space.
        QTest::newRow("calle en blanco") << "cNomCalle" << "  " << "";
    }

    // Barrio, piso y depto en blanco se guardan como un blanco; la calle en blanco, como texto vacío.
    void blancos() {
        QFETCH(QString, columna);
        QFETCH(QString, escrito);
        QFETCH(QString, guardado);
        Contribuyente c = ejemplo();
        // The column name chooses which field receives the written text.
        if (columna == QLatin1String("cBarrioDom")) c.barrio = escrito;
        else if (columna == QLatin1String("cPisoDom")) c.piso = escrito;
        else if (columna == QLatin1String("cDeptoDom")) c.depto = escrito;
        else c.nombreCalle = escrito;
        QVERIFY(grabarContribuyente(bd(), c, tres(), {}, true));
        const QVariant v = bd().escalar(QStringLiteral("SELECT %1 FROM [8264Con] WHERE nCuit = ?").arg(columna), {double(kCuit)});
        // None of these columns may come back NULL.
        QVERIFY(!v.isNull());
        QCOMPARE(v.toString(), guardado);
    }

    void filasDeLaLista_data() {
        QTest::addColumn<QLocale>("formato");
        QTest::addColumn<QList<FilaActividad>>("filas");
        QTest::addColumn<QList<QVariantList>>("guardadas");
        const QLocale ar(QLocale::Spanish, QLocale::Argentina), us(QLocale::English, QLocale::UnitedStates);
        // The rows use the es_AR decimal comma.
        QTest::newRow("consecutivas") << ar
                                      << QList<FilaActividad>{{"110010", "1,50"}, {"120010", "2,25"}, {"110030", "0,00"}}
                                      << QList<QVariantList>{{1.0, 110010.0, 1.5}, {2.0, 120010.0, 2.25}, {3.0, 110030.0, 0.0}};
        // A blank code drops the row even with an alícuota, and an empty row is dropped too.
        // 120010 is therefore numbered 2, and "3,5" reads as 3.5.
        QTest::newRow("fila vacía en el medio y alícuota sin código")
            << ar << QList<FilaActividad>{{"110010", "1,00"}, {"      ", "5,00"}, {"", ""}, {"120010", "3,5"}}
            << QList<QVariantList>{{1.0, 110010.0, 1.0}, {2.0, 120010.0, 3.5}};
        // An empty or non-numeric alícuota is saved as 0, and the row is kept.
        QTest::newRow("alícuota que no es número") << ar << QList<FilaActividad>{{"110010", ""}, {"120010", "x"}}
                                                   << QList<QVariantList>{{1.0, 110010.0, 0.0}, {2.0, 120010.0, 0.0}};
        // Under en_US, "1,234.5" is read with its thousands separator as 1234.5.
        QTest::newRow("miles y punto decimal") << us << QList<FilaActividad>{{"110010", "2.75"}, {"120010", "1,234.5"}}
                                               << QList<QVariantList>{{1.0, 110010.0, 2.75}, {2.0, 120010.0, 1234.5}};
    }

    // Solo se graban las filas con código, numeradas 1, 2, 3… en el orden de la pantalla, y cada grabación
    // reemplaza la lista entera (también los importes que una declaración había guardado en ella).
    void filasDeLaLista() {
        QFETCH(QLocale, formato);
        QFETCH(QList<FilaActividad>, filas);
        QFETCH(QList<QVariantList>, guardadas);
        // actividadesAGrabar reads the alícuotas with the default locale set here.
        QLocale::setDefault(formato);
        // The first list has two rows, and nonzero amounts are then planted in them. The
        // replacement must leave none of those amounts behind.
        QVERIFY(grabarContribuyente(bd(), ejemplo(), {{150010, QString(), 9}, {110010, QString(), 1}}, {}, true));
        bd().ejecutar(QStringLiteral("UPDATE [8264Det] SET nMontoImp = 1000, nImpuesto = 10 WHERE nCuit = ?"), {double(kCuit)});

        // The screen rows become activities here. Rows without a code are dropped.
        QVERIFY(grabarContribuyente(bd(), ejemplo(), actividadesAGrabar(filas), {}, false));
        QCOMPARE(listaGuardada(), guardadas);
        // No row keeps an amount or tax, so the whole list is rewritten, not updated in place.
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264Det] WHERE nCuit = ? AND (nMontoImp <> 0 OR nImpuesto <> 0)"),
                          {double(kCuit)}),
                 0);
    }

    void validarTodo_data() {
        QTest::addColumn<QString>("razon");
        QTest::addColumn<QString>("calle");
        QTest::addColumn<QString>("localidad");
        QTest::addColumn<QString>("actividad");
        QTest::addColumn<QString>("texto");  // vacío: se puede grabar
        QTest::addColumn<rvx::Icono>("icono");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<Pestana>("pestana");
        QTest::addColumn<CampoValidado>("campo");
        const QString error = QStringLiteral("Error");
        // A trailing space after the locality code is accepted.
        QTest::newRow("todo bien") << "PEREZ" << "Belgrano" << "5001 " << "110010" << "" << Icono::Ninguno << "" << Pestana::Ninguna
                                   << CampoValidado::Razon;
        // The name is checked first. With everything else empty too, the only failure is the name,
        // and it has no icon, title or tab.
        QTest::newRow("sin nombre (y sin nada)") << "  " << "" << "" << "" << "Ingrese Nombre o Razón Social" << Icono::Ninguno << ""
                                                 << Pestana::Ninguna << CampoValidado::Razon;
        // The blank street is reported while the activity is also empty, so the street is checked
        // before the activity.
        QTest::newRow("calle en blanco") << "PEREZ" << "   " << "5001" << "" << "Ingrese nombre de Calle" << Icono::Critico << error
                                         << Pestana::Domicilio << CampoValidado::Calle;
        // A code of 0 counts as missing, just like a blank one in the next row.
        QTest::newRow("localidad 0") << "PEREZ" << "Belgrano" << "0    " << "110010" << "Ingrese Código de Localidad"
                                     << Icono::Critico << error << Pestana::Domicilio << CampoValidado::Localidad;
        QTest::newRow("localidad vacía") << "PEREZ" << "Belgrano" << "     " << "110010" << "Ingrese Código de Localidad"
                                         << Icono::Critico << error << Pestana::Domicilio << CampoValidado::Localidad;
        // A blank first activity sends the user to the activities tab.
        QTest::newRow("sin primera actividad") << "PEREZ" << "Belgrano" << "5001" << "      " << "Ingrese Actividades."
                                               << Icono::Critico << error << Pestana::Actividades
                                               << CampoValidado::PrimeraActividad;
    }

    // Los controles en su orden: la primera falla decide el aviso, la pestaña y el campo.
    void validarTodo() {
        QFETCH(QString, razon);
        QFETCH(QString, calle);
        QFETCH(QString, localidad);
        QFETCH(QString, actividad);
        QFETCH(QString, texto);
        QFETCH(rvx::Icono, icono);
        QFETCH(QString, titulo);
        QFETCH(Pestana, pestana);
        QFETCH(CampoValidado, campo);
        // The four texts go in the order razón, calle, localidad, actividad.
        const auto falla = ValidarTodo({razon, calle, localidad, actividad});
        // A failure exists exactly when the row expects a text.
        QCOMPARE(falla.has_value(), !texto.isEmpty());
        if (!falla) return;
        QCOMPARE(falla->texto, texto);
        QCOMPARE(falla->icono, icono);
        QCOMPARE(falla->titulo, titulo);
        QCOMPARE(falla->pestana, pestana);
        QCOMPARE(falla->campo, campo);
    }

    // Una modificación de un contribuyente que otro dio de baja no lo vuelve a crear ni deja nada escrito.
    void modificarDadoDeBaja() {
        QVERIFY(grabarContribuyente(bd(), ejemplo(), tres(), {}, true));
        QVERIFY(eliminarContribuyente(bd(), kCuit));
        // Saving as a modification a C.U.I.T. that was just deleted fails instead of recreating
        // it.
        QVERIFY(!grabarContribuyente(bd(), ejemplo(), tres(), {}, false));
        QCOMPARE(mensajes_->mostrados.size(), 1);
        // The text is "Error Nº: ", the code, a newline and the message. The title names the form
        // and the procedure.
        QCOMPARE(mensajes_->mostrados[0].texto, QStringLiteral("Error Nº: 3167\nEl registro se ha eliminado."));
        QCOMPARE(mensajes_->mostrados[0].titulo, QStringLiteral("Contribuyentes (Grabar8264Con)"));
        // After the failed save, no table holds any row for the C.U.I.T.
        for (const QString& t : kTodasLasTablas) QVERIFY2(filasDelCuit(t, kCuit) == 0, qPrintable(t));
    }

    // Un alta de un C.U.I.T. que ya está avisa el duplicado; Cancelar deja la base como estaba.
    void altaDuplicada() {
        QVERIFY(grabarContribuyente(bd(), ejemplo(), tres(), {}, true));
        Contribuyente otro = ejemplo();
        otro.razonSocial = QStringLiteral("OTRO NOMBRE");
        // The recorder answers Cancelar to the duplicate message, which ends the save.
        mensajes_->responder(Cancelar);
        // The duplicate alta fails, and its one-activity list must not replace the old one.
        QVERIFY(!grabarContribuyente(bd(), otro, {{150010, QString(), 9}}, {}, true));
        QCOMPARE(mensajes_->textos(),
                 QStringList{QStringLiteral("La información ya existe o fue dada de alta por otro usuario.\nImposible terminar transacción.")});
        // The old name and the three old activities remain, so the whole save was undone, the list
        // included.
        QCOMPARE(leerContribuyente(bd(), kCuit).datos->razonSocial, QStringLiteral("FERRETERÍA EL TORNILLO SRL"));
        QCOMPARE(listaGuardada().size(), 3);
    }

    // Con la base tomada por otro proceso: aviso de bloqueo; Reintentar, ya libre, termina la grabación.
    void bloqueoYReintento() {
        QVERIFY(grabarContribuyente(bd(), ejemplo(), tres(), {}, true));
        // A second connection to the same file plays the other process.
        auto otro = prueba::Entorno::abrir(estado().ArchivoBase);
        // An open transaction with an update keeps the base taken until it is undone.
        otro->comenzar();
        otro->ejecutar(QStringLiteral("UPDATE [8264Con] SET cTel = 'x' WHERE nCuit = ?"), {double(kOtroCuit)});

        // Cada aviso se contesta "Reintentar" después de soltar el bloqueo.
        GrabadorMensajes respuestas([&](const Mensaje&) {
            // The bound is released only if the transaction is still open, so a second message
            // would not undo twice. Each message is answered Reintentar.
            if (otro->nivelTransaccion() > 0) otro->deshacer();
            return Reintentar;
        });
        Contribuyente cambiado = ejemplo();
        cambiado.razonSocial = QStringLiteral("REINTENTADO");
        QVERIFY(grabarContribuyente(bd(), cambiado, {{150010, QString(), 9}}, {}, false));
        // Exactly one message is shown, so the first retry after the release succeeds.
        QCOMPARE(respuestas.textos(), QStringList{QStringLiteral("Imposible grabar en este momento.")});
        // The retried save writes both the new name and the new list.
        QCOMPARE(leerContribuyente(bd(), kCuit).datos->razonSocial, QStringLiteral("REINTENTADO"));
        QCOMPARE(listaGuardada(), (QList<QVariantList>{{1.0, 150010.0, 9.0}}));
        // The second connection is closed before cleanup closes the base.
        otro->cerrar();
    }

    void textosDeCampos_data() {
        QTest::addColumn<QLocale>("formato");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("paraEditar");
        const QLocale ar(QLocale::Spanish, QLocale::Argentina), us(QLocale::English, QLocale::UnitedStates);
        // Each row pairs a value with its display text and its edit text under one locale.
        QTest::newRow("coma decimal") << ar << 3.5 << "3,50" << "3,50";
        QTest::newRow("punto decimal") << us << 3.5 << "3.50" << "3.50";
        QTest::newRow("miles, coma") << ar << 1234.5 << "1.234,50" << "1234,50";
        QTest::newRow("miles, punto") << us << 1234.5 << "1,234.50" << "1234.50";
    }

    // La alícuota se muestra "#,##0.00", se edita sin separador de miles y se vuelve a leer igual.
    void textosDeCampos() {
        QFETCH(QLocale, formato);
        QFETCH(double, valor);
        QFETCH(QString, mostrado);
        QFETCH(QString, paraEditar);
        QLocale::setDefault(formato);
        // The display uses the locale's thousands mark and two decimals.
        QCOMPARE(formatoAlicuota(valor), mostrado);
        // The edit text keeps two decimals but drops the thousands mark.
        QCOMPARE(alicuotaParaEditar(valor), paraEditar);
        // Both texts read back to the original value under the same locale.
        QCOMPARE(leerNumero(mostrado), std::optional<double>(valor));
        QCOMPARE(leerNumero(paraEditar), std::optional<double>(valor));
    }
};

// These tests need no GUI application object.
QTEST_GUILESS_MAIN(TstContribuyentes)
#include "tst_contribuyentes.moc"
