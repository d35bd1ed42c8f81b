-- Calendario fiscal de Ingresos Brutos (impuesto 1), períodos 2024-01 a 2028-12.
-- Cada período vence en el mes siguiente, escalonado por el último dígito del CUIT de a dos dígitos
-- por día, para que los contribuyentes no se amontonen en ventanilla el mismo día. Un vencimiento que
-- cae en sábado o domingo pasa al lunes; los feriados los corrige el organismo al publicar su tabla.
-- Primer día de vencimiento de cada concepto: los agentes de retención y su detalle (1 y 8) el 10,
-- los de percepción y su detalle (2 y 7) el 12 y la declaración mensual de contribuyentes directos (3)
-- el 15.
WITH RECURSIVE
  meses(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM meses WHERE n < 59),
  digitos(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM digitos WHERE d < 9),
  conceptos(c, dia) AS (VALUES (1, 10), (8, 10), (2, 12), (7, 12), (3, 15)),
  vencimientos(c, per, d, f) AS (
    SELECT c, (2024 + n / 12) * 100 + n % 12 + 1, d,
           date('2024-01-01', printf('+%d months', n + 1), printf('+%d days', dia - 1 + d / 2))
    FROM meses, digitos, conceptos)
INSERT INTO [8264CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag)
SELECT 1, c, per, d,
       CASE strftime('%w', f) WHEN '6' THEN date(f, '+2 days') WHEN '0' THEN date(f, '+1 day') ELSE f END
FROM vencimientos;
